// The checked read of a user's file. The checks run on what the path names before it is
// opened (a named pipe would block the open itself, a device could be endless) and again on
// the opened descriptor, since the path may name something else by then.
#include "document/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>

namespace Document {

namespace {

// Closes the descriptor when the read ends, also by an exception.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_Fd(fd) {}
    ~Descriptor() {
        if (m_Fd >= 0)
            close(m_Fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_Fd; }

private:
    int m_Fd;
};

wxString Reason(int error) {
    return wxSysErrorMsgStr(error);
}

// Why st cannot be read as a document, or an empty text when it can.
wxString Refusal(const struct stat& st, std::uint64_t maxBytes) {
    if (S_ISDIR(st.st_mode))
        return _("it is a folder, not a file");
    if (S_ISFIFO(st.st_mode))
        return _("it is a named pipe, not a regular file");
    if (S_ISSOCK(st.st_mode))
        return _("it is a socket, not a regular file");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return _("it is a device, not a regular file");
    if (!S_ISREG(st.st_mode))
        return _("it is not a regular file");
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size > maxBytes)
        return wxString::Format(_("the file is too large: %llu bytes (documents of up to %llu "
                                  "bytes can be opened)"),
                                static_cast<unsigned long long>(size),
                                static_cast<unsigned long long>(maxBytes));
    return wxString();
}

// Reads into bytes[done, size) until it is full or the file ends; false with reason set when
// a read fails.
bool ReadInto(int fd, std::string& bytes, size_t& done, size_t size, wxString& reason) {
    while (done < size) {
        const ssize_t n = read(fd, &bytes[done], size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            bytes.clear();
            reason = Reason(error);
            return false;
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool ReadRegularFile(const wxString& path, std::string& bytes, wxString& reason,
                     std::uint64_t maxBytes) {
    return ReadRegularFile(path, bytes, reason, maxBytes, FirstBytes());
}

bool ReadRegularFile(const wxString& path, std::string& bytes, wxString& reason,
                     std::uint64_t maxBytes, const FirstBytes& look) {
    bytes.clear();
    reason.clear();
    const wxCharBuffer name = path.fn_str();
    if (!name.data() || (path.length() > 0 && name.length() == 0)) {
        reason = _("the file name cannot be represented on this system");
        return false;
    }

    struct stat st;
    if (stat(name.data(), &st) != 0) {
        reason = Reason(errno);
        return false;
    }
    reason = Refusal(st, maxBytes);
    if (!reason.empty())
        return false;

    // O_NONBLOCK: should the path have become a named pipe since the check, the open returns
    // at once instead of waiting for a writer.
    const Descriptor fd(open(name.data(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) {
        reason = Reason(errno);
        return false;
    }
    if (fstat(fd.Get(), &st) != 0) {
        reason = Reason(errno);
        return false;
    }
    reason = Refusal(st, maxBytes);
    if (!reason.empty())
        return false;

    const auto size = static_cast<size_t>(st.st_size);
    size_t done = 0;
    if (look && size > kFirstBytes) {
        bytes.resize(kFirstBytes);
        if (!ReadInto(fd.Get(), bytes, done, kFirstBytes, reason))
            return false;
        if (done == kFirstBytes && !look(bytes.data(), kFirstBytes))
            return true;
    }
    // One byte more for the NUL the parser needs after the text, so that adding it later
    // does not copy the whole document. std::bad_alloc when memory runs out.
    bytes.reserve(size + 1);
    bytes.resize(size);
    if (!ReadInto(fd.Get(), bytes, done, size, reason))
        return false;
    if (done < size) {
        // Files of the kernel's pseudo file systems state a size they do not hold, and a
        // file may be cut while it is read: either way the document is not what was named.
        bytes.clear();
        reason = wxString::Format(_("the file ended after %llu of its %llu bytes"),
                                  static_cast<unsigned long long>(done),
                                  static_cast<unsigned long long>(size));
        return false;
    }
    return true;
}

}  // namespace Document
