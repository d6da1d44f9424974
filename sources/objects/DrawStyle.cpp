// The draw style of the calling thread: the view's wire frames unless a capture is drawing.
#include "objects/DrawStyle.h"

namespace DrawStyle {

namespace {
// Per thread: a frame drawn on another thread's context never sees a capture's style.
thread_local const Capture* t_Current = nullptr;
}  // namespace

const Capture* Current() {
    return t_Current;
}

CaptureScope::CaptureScope(const Capture& capture) : m_Previous(t_Current) {
    t_Current = &capture;
}

CaptureScope::~CaptureScope() {
    t_Current = m_Previous;
}

}  // namespace DrawStyle
