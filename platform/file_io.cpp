#include "platform/file_io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace km {

namespace {

std::string reason(int err) {
    return std::strerror(err);
}

// Closes the descriptor on every path out of a function.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
    int release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

FileStamp stampOf(const struct stat& st) {
    return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::int64_t(st.st_size),
            std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            std::int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

} // namespace

std::optional<FileStamp> fileStamp(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return stampOf(st);
}

std::optional<FileStamp> folderStamp(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return stampOf(st);
}

std::optional<FileStamp> fileStamp(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return stampOf(st);
}

std::int64_t fileClockNowNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

Result<std::string> readWholeFile(const std::string& path, std::size_t maxBytes) {
    Fd f;
    f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (f.fd < 0)
        return Error{"无法打开文件：" + path + "（" + reason(errno) + "）"};
    struct stat st {};
    if (::fstat(f.fd, &st) != 0)
        return Error{"无法读取文件：" + path + "（" + reason(errno) + "）"};
    if (!S_ISREG(st.st_mode))
        return Error{"不是文件：" + path};
    if (std::size_t(st.st_size) > maxBytes)
        return Error{"文件过大：" + path};
    std::string bytes;
    // One byte more than the file holds, so the read that meets its end needs no more room.
    bytes.resize(std::min(maxBytes, std::size_t(st.st_size) + 1));
    std::size_t got = 0;
    // The size may change while reading; stop at end of file and never read past maxBytes.
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() >= maxBytes)
                break;
            bytes.resize(std::min(maxBytes, bytes.size() + 65536));
        }
        ssize_t n = ::read(f.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Error{"无法读取文件：" + path + "（" + reason(errno) + "）"};
        }
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    bytes.resize(got);
    return bytes;
}

namespace {

FileStepHook stepHook = nullptr;

void step(const std::string& path) {
    if (stepHook)
        stepHook(path);
}

// The file a save replaces: the target of a link, not the link itself.
std::string replacedTarget(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        const std::filesystem::path real = std::filesystem::weakly_canonical(path, ec);
        if (!ec)
            return real.string();
    }
    return path;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a rename in folder survive a power cut. Some file systems cannot sync a folder; the
// rename itself has succeeded then, so that is not an error.
void syncFolder(const std::string& folder) {
    Fd d;
    d.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d.fd >= 0)
        ::fsync(d.fd);
}

struct Pending {
    std::string path;   // as the caller named it, for messages
    std::string target; // what is replaced
    std::string temp;
};

// Writes bytes to a new temporary file beside target and flushes it to disk.
Status writeTemporary(const std::string& path, const std::string& target, const std::string& bytes,
                      std::string& temp) {
    static std::atomic<unsigned> counter{0};
    Fd f;
    for (int attempt = 0; attempt < 100 && f.fd < 0; ++attempt) {
        temp =
            target + kTempFileMarker + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        // 0666 lets the umask decide the final permissions, as for any new file.
        f.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (f.fd < 0 && errno != EEXIST)
            return Status::failure("无法写入文件：" + path + "（" + reason(errno) + "）");
    }
    if (f.fd < 0)
        return Status::failure("无法写入文件：" + path);
    step(temp);
    // A replaced file keeps its permissions.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(f.fd, old.st_mode & 07777);

    auto fail = [&](int err) {
        ::unlink(temp.c_str());
        return Status::failure("无法写入文件：" + path + "（" + reason(err) + "）");
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(f.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n < 0 ? errno : EIO);
        done += std::size_t(n);
    }
    step(temp);
    if (::fsync(f.fd) != 0)
        return fail(errno);
    if (::close(f.release()) != 0)
        return fail(errno);
    step(temp);
    return Status::success();
}

} // namespace

Status writeFileReplacing(const std::string& path, const std::string& bytes) {
    return writeFilesReplacing({FileWrite{path, bytes}});
}

namespace {

std::string commitRecordOf(const std::string& lastTarget) {
    return lastTarget + kCommitRecordSuffix;
}

bool processRunning(long pid) {
    return pid > 0 && pid <= INT32_MAX && pid != long(::getpid()) &&
           (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// The commit record of a group: the saving process's number, then temporary and final name of
// each file, all ended by NUL (a path may hold any other byte).
std::string commitRecordBytes(const std::vector<Pending>& pending) {
    std::string out = std::to_string(::getpid());
    out.push_back('\0');
    for (const Pending& p : pending) {
        out += p.temp;
        out.push_back('\0');
        out += p.target;
        out.push_back('\0');
    }
    return out;
}

// Renames what a committed group has not renamed yet, in its order, then drops the record.
// Renaming again is harmless, so a crash in here is finished by the next call.
Status finishCommittedGroup(const std::string& record, const std::string& bytes, bool force) {
    std::vector<std::string> parts;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = bytes.find('\0', start);
        if (end == std::string::npos)
            break;
        parts.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    if (parts.empty() || parts.size() % 2 != 1) {
        // Records are renamed into place whole, so this is no record of ours: leave it.
        return Status::failure("无法完成中断的保存（记录无效）：" + record);
    }
    if (!force && processRunning(std::strtol(parts[0].c_str(), nullptr, 10)))
        return Status::success(); // that save is still running
    for (std::size_t i = 1; i + 1 < parts.size(); i += 2) {
        const std::string& temp = parts[i];
        const std::string& target = parts[i + 1];
        struct stat st {};
        if (::lstat(temp.c_str(), &st) != 0)
            continue; // renamed before the interruption
        if (::rename(temp.c_str(), target.c_str()) != 0)
            return Status::failure("无法完成中断的保存：" + target + "（" + reason(errno) + "）");
        step(target);
        syncFolder(folderOf(target));
    }
    ::unlink(record.c_str());
    step(record);
    syncFolder(folderOf(record));
    return Status::success();
}

Status finishRecord(const std::string& record, bool force) {
    Result<std::string> bytes = readWholeFile(record, std::size_t(1) << 20);
    if (!bytes)
        return Status::failure("无法完成中断的保存：" + bytes.error());
    return finishCommittedGroup(record, *bytes, force);
}

} // namespace

Status finishInterruptedSave(const std::string& lastPath) {
    const std::string record = commitRecordOf(replacedTarget(lastPath));
    struct stat st {};
    if (::lstat(record.c_str(), &st) != 0)
        return Status::success();
    return finishRecord(record, false);
}

Status writeFilesReplacing(const std::vector<FileWrite>& files) {
    if (files.empty())
        return Status::success();
    for (const FileWrite& f : files) {
        if (f.path.empty() || f.path.back() == '/')
            return Status::failure("无效的文件名：" + f.path);
    }
    // A group interrupted earlier is finished first, so its record cannot outlive this save.
    const std::string record = commitRecordOf(replacedTarget(files.back().path));
    if (files.size() > 1) {
        if (Status s = finishInterruptedSave(files.back().path); !s)
            return s;
    }

    std::vector<Pending> pending;
    auto removeTemporaries = [&] {
        for (const Pending& p : pending)
            ::unlink(p.temp.c_str());
    };
    for (const FileWrite& f : files) {
        Pending p{f.path, replacedTarget(f.path), {}};
        if (Status s = writeTemporary(p.path, p.target, f.bytes, p.temp); !s) {
            removeTemporaries();
            return s;
        }
        pending.push_back(std::move(p));
    }
    if (pending.size() == 1) { // one rename is atomic by itself
        const Pending& p = pending[0];
        if (::rename(p.temp.c_str(), p.target.c_str()) != 0) {
            const int err = errno;
            removeTemporaries();
            return Status::failure("无法保存文件：" + p.path + "（" + reason(err) + "）");
        }
        step(p.target);
        syncFolder(folderOf(p.target));
        step(p.target);
        return Status::success();
    }

    // The commit point: once the record exists (it appears whole, by a rename), the group is
    // saved, and an interrupted run of renames is finished from it.
    const std::string recordBytes = commitRecordBytes(pending);
    std::string recordTemp;
    if (Status s = writeTemporary(record, record, recordBytes, recordTemp); !s) {
        removeTemporaries();
        return s;
    }
    if (::rename(recordTemp.c_str(), record.c_str()) != 0) {
        const int err = errno;
        ::unlink(recordTemp.c_str());
        removeTemporaries();
        return Status::failure("无法保存文件：" + files.back().path + "（" + reason(err) + "）");
    }
    syncFolder(folderOf(record));
    step(record);
    if (Status s = finishCommittedGroup(record, recordBytes, true); !s) {
        // Left as it is, the next save or start-up finishes the group.
        return Status::failure("无法保存文件：" + files.back().path + "（" + s.message + "）");
    }
    return Status::success();
}

void setFileStepHookForTesting(FileStepHook hook) {
    stepHook = hook;
}

bool isTemporaryFileName(const std::string& name) {
    const std::size_t at = name.rfind(kTempFileMarker);
    if (at == std::string::npos || at == 0)
        return false;
    // "PID-N": two decimal numbers and nothing after them.
    const std::string tail = name.substr(at + std::strlen(kTempFileMarker));
    const std::size_t dash = tail.find('-');
    auto digits = [](const std::string& s) {
        return !s.empty() && s.size() <= 10 &&
               s.find_first_not_of("0123456789") == std::string::npos;
    };
    return dash != std::string::npos && digits(tail.substr(0, dash)) &&
           digits(tail.substr(dash + 1));
}

int removeLeftoverTemporaries(const std::string& folder) {
    std::error_code ec;
    int removed = 0;
    // Committed groups first: their temporary files are the new contents, not leftovers.
    std::vector<std::string> records;
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().string();
        if (name.size() > std::strlen(kCommitRecordSuffix) && name.ends_with(kCommitRecordSuffix))
            records.push_back(name);
    }
    for (const std::string& r : records)
        finishRecord(r, false);
    ec.clear();
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!isTemporaryFileName(name) || !it->is_regular_file(ec))
            continue;
        const std::string tail =
            name.substr(name.rfind(kTempFileMarker) + std::strlen(kTempFileMarker));
        // A process of that number still running may be saving right now.
        if (processRunning(std::strtol(tail.c_str(), nullptr, 10)))
            continue;
        if (::unlink(it->path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace km
