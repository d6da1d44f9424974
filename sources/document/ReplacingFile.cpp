// The one-step replacement of a file. It works on the target's folder through a descriptor
// (openat, renameat), so the temporary file's name is all that must fit, and errno is taken
// right where a call fails: the toolkit's logging would overwrite it before it is read.
#include "document/ReplacingFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>

namespace Document {

namespace {

// Follows symbolic links from path to the file they finally name (which need not exist
// yet); relative links are taken from the folder of the link. False with errno set.
bool ResolveLinks(std::string path, std::string& target) {
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return false;
            target = path;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            target = path;
            return true;
        }
        char link[PATH_MAX];
        const ssize_t n = readlink(path.c_str(), link, sizeof link);
        if (n < 0)
            return false;
        if (static_cast<size_t>(n) >= sizeof link) {
            errno = ENAMETOOLONG;
            return false;
        }
        const std::string next(link, static_cast<size_t>(n));
        const size_t slash = path.rfind('/');
        if (next[0] == '/' || slash == std::string::npos)
            path = next;
        else
            path.replace(slash + 1, std::string::npos, next);
    }
    errno = ELOOP;
    return false;
}

// ".name.PID.XXXXXX": the writer's process id and six hex digits, the name cut (at a
// character boundary of its UTF-8) so that the whole stays within the longest name a folder
// entry may have. The process id lets a later save tell a file its writer abandoned (killed
// before it could remove it) from one that is being written.
std::string TemporaryName(const std::string& name, long pid, unsigned int suffix) {
    constexpr size_t kNameMax = NAME_MAX;
    char tail[32];
    std::snprintf(tail, sizeof tail, ".%ld.%06x", pid, suffix & 0xFFFFFFu);
    const size_t room = kNameMax - 1 - std::char_traits<char>::length(tail);
    size_t keep = name.size() < room ? name.size() : room;
    while (keep > 0 && keep < name.size() &&
           (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    return "." + name.substr(0, keep) + tail;
}

// The process id and suffix of entry when it is named exactly as TemporaryName names a
// temporary file of name: the pid in plain decimal, six lower-case hex digits.
bool IsTemporaryOf(const std::string& name, const char* entry, long& pid) {
    const std::string e(entry);
    const size_t dot = e.rfind('.');
    if (dot == std::string::npos || e.size() - dot != 7)
        return false;
    unsigned int suffix = 0;
    for (size_t i = dot + 1; i < e.size(); ++i) {
        const char c = e[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
        suffix = suffix * 16 + static_cast<unsigned int>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    const size_t pidDot = dot == 0 ? std::string::npos : e.rfind('.', dot - 1);
    if (pidDot == std::string::npos || dot - pidDot < 2 || dot - pidDot > 11 ||
        e[pidDot + 1] == '0')
        return false;
    pid = 0;
    for (size_t i = pidDot + 1; i < dot; ++i) {
        if (e[i] < '0' || e[i] > '9')
            return false;
        pid = pid * 10 + (e[i] - '0');
    }
    return pid <= INT_MAX && TemporaryName(name, pid, suffix) == e;
}

// Removes the temporary files of name in folder whose writer is provably gone: named
// exactly as this program names them for this target, written by a process that no longer
// exists (nor is this one), a regular file of this user with no other name, and locked by
// nobody (a writer holds a lock on its file while it writes, which also covers a writer that
// this system's process ids cannot see, on another machine or in another namespace). Anything
// else is left as it is; a failure only leaves the file where it was.
void RemoveAbandoned(int folder, const std::string& name) {
    const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR* dir = fdopendir(listing);
    if (!dir) {
        close(listing);
        return;
    }
    std::vector<std::string> abandoned;
    while (const dirent* entry = readdir(dir)) {
        long pid = 0;
        if (!IsTemporaryOf(name, entry->d_name, pid) || pid == getpid())
            continue;
        if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;  // alive, or not ours to judge
        abandoned.emplace_back(entry->d_name);
    }
    closedir(dir);
    for (const std::string& temp : abandoned) {
        struct stat st;
        if (fstatat(folder, temp.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != geteuid() || st.st_nlink != 1)
            continue;
        const int fd =
            openat(folder, temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened;
        if (fstat(fd, &opened) == 0 && opened.st_dev == st.st_dev && opened.st_ino == st.st_ino &&
            flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlinkat(folder, temp.c_str(), 0);
        close(fd);
    }
}

}  // namespace

ReplacingFile::~ReplacingFile() {
    Discard();
    if (m_Folder >= 0)
        close(m_Folder);
}

void ReplacingFile::Discard() {
    if (m_File >= 0) {
        close(m_File);
        m_File = -1;
    }
    if (!m_TempName.empty()) {
        unlinkat(m_Folder, m_TempName.c_str(), 0);
        m_TempName.clear();
    }
}

bool ReplacingFile::Fail(int error, wxString& reason) {
    reason = wxSysErrorMsgStr(error);
    Discard();
    return false;
}

bool ReplacingFile::Create(const wxString& path, wxString& reason) {
    reason.clear();
    const wxCharBuffer bytes = path.fn_str();
    if (!bytes.data() || bytes.length() == 0) {
        reason = _("the file name cannot be represented on this system");
        return false;
    }
    if (!ResolveLinks(std::string(bytes.data(), bytes.length()), m_Target))
        return Fail(errno, reason);
    const size_t slash = m_Target.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : m_Target.substr(0, slash);
    m_Name = slash == std::string::npos ? m_Target : m_Target.substr(slash + 1);
    if (m_Name.empty() || m_Name == "." || m_Name == "..")
        return Fail(EISDIR, reason);

    m_Folder = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_Folder < 0)
        return Fail(errno, reason);
    if (fstatat(m_Folder, m_Name.c_str(), &m_Old, AT_SYMLINK_NOFOLLOW) == 0) {
        m_Exists = true;
        if (S_ISDIR(m_Old.st_mode))
            return Fail(EISDIR, reason);
        if (!S_ISREG(m_Old.st_mode)) {
            reason = _("it is not a regular file");
            return false;
        }
        // A rename is not governed by the target's own permissions: a document the user made
        // read-only would be replaced all the same. Refuse it as writing into it would.
        if (faccessat(m_Folder, m_Name.c_str(), W_OK, AT_EACCESS) != 0)
            return Fail(errno, reason);
    } else if (errno != ENOENT) {
        return Fail(errno, reason);
    }

    // What earlier saves of this target left behind when they were killed.
    RemoveAbandoned(m_Folder, m_Name);

    // The default mode of a new file (the user's umask applies): the replacement of a new
    // document has the permissions any new file would have.
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = TemporaryName(m_Name, getpid(), random());
        m_File = openat(m_Folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_File >= 0) {
            m_TempName = temp;
            // Held until the file is closed, also by the end of the process: while it is
            // held no later save takes the file for abandoned.
            flock(m_File, LOCK_EX | LOCK_NB);
            return true;
        }
        if (errno != EEXIST)
            return Fail(errno, reason);
    }
    return Fail(EEXIST, reason);
}

bool ReplacingFile::Failure(wxString& reason) {
    reason = wxSysErrorMsgStr(m_Error);
    return false;
}

bool ReplacingFile::Write(const void* data, size_t size, wxString& reason) {
    return WriteAll(-1, data, size, reason);
}

bool ReplacingFile::WriteAt(wxFileOffset offset, const void* data, size_t size, wxString& reason) {
    if (offset < 0 && m_Error == 0 && m_File >= 0) {
        m_Error = EINVAL;
        return Failure(reason);
    }
    return WriteAll(offset, data, size, reason);
}

// Appends (offset -1) or writes at offset, until every byte is written or a call fails.
bool ReplacingFile::WriteAll(wxFileOffset offset, const void* data, size_t size, wxString& reason) {
    if (m_Error != 0)
        return Failure(reason);
    if (m_File < 0) {
        m_Error = EBADF;
        return Failure(reason);
    }
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = offset < 0 ? write(m_File, p, size)
                                     : pwrite(m_File, p, size, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_Error = errno;
            return Failure(reason);
        }
        p += n;
        if (offset >= 0)
            offset += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool ReplacingFile::Commit(wxString& reason) {
    reason.clear();
    if (m_File < 0)
        return Fail(EBADF, reason);
    if (m_Error != 0)
        return Fail(m_Error, reason);
    // A file system may report a full disk only when the data reaches it.
    if (fsync(m_File) != 0)
        return Fail(errno, reason);
    if (m_Exists) {
        // The owner first: a change of owner clears the set-user and set-group bits.
        if ((m_Old.st_uid != geteuid() || m_Old.st_gid != getegid()) &&
            fchown(m_File, m_Old.st_uid, m_Old.st_gid) != 0) {
            const int error = errno;
            // The group is kept where the user may; another user's document is not taken
            // over silently.
            if (m_Old.st_uid != geteuid()) {
                reason = wxString::Format(_("the document belongs to another user and could "
                                            "not be replaced keeping its owner: %s"),
                                          wxSysErrorMsgStr(error));
                Discard();
                return false;
            }
        }
        if (fchmod(m_File, m_Old.st_mode & 07777) != 0)
            return Fail(errno, reason);
    }
    const int file = m_File;
    m_File = -1;
    if (close(file) != 0)
        return Fail(errno, reason);
    if (renameat(m_Folder, m_TempName.c_str(), m_Folder, m_Name.c_str()) != 0)
        return Fail(errno, reason);
    m_TempName.clear();
    // The new name itself is on disk once the folder is synced; a failure here cannot undo
    // the replacement, which has happened.
    fsync(m_Folder);
    return true;
}

size_t ReplacingFileStream::OnSysWrite(const void* buffer, size_t size) {
    wxString reason;  // the file keeps the failure for Commit
    if (!m_File.Write(buffer, size, reason)) {
        m_lasterror = wxSTREAM_WRITE_ERROR;
        return 0;
    }
    return size;
}

}  // namespace Document
