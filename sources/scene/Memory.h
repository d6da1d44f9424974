// The clipboard: a private copy of the last copied or cut object, and where an undo
// re-inserts a cut object.
#pragma once

#include "base/Tool.h"

class Box;

class Memory {
public:
    Memory() = default;
    ~Memory();
    Memory(const Memory&) = delete;
    Memory& operator=(const Memory&) = delete;

    void SetUndo(Tool::COORDS c);
    Tool::COORDS GetUndo() const;
    // A new object of the clipboard's class holding a copy of its state, named name;
    // null when the clipboard is empty or holds nothing copyable.
    Box* switchClass(unsigned int name) const;
    // Replaces the clipboard with a copy of box named name (null for the axis).
    void OnCopy(Box* box, unsigned int name);
    // A new copy of the clipboard placed at pixel (x, y) of a w x h view panned by
    // (offX, offY) and zoomed by zoom; null when the clipboard is empty. The caller inserts it.
    Box* OnPaste(int x, int y, float offX, float offY, int w, int h, float zoom,
                 unsigned int name) const;

    Box* m_Clip = nullptr;
    int m_UndoX = 0;
    int m_UndoY = 0;

private:
    static Box* CopyOf(const Box* source, unsigned int name);
};
