#include "platform/file_io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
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

} // namespace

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
    bytes.resize(std::size_t(st.st_size));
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
    if (::fsync(f.fd) != 0)
        return fail(errno);
    if (::close(f.release()) != 0)
        return fail(errno);
    return Status::success();
}

} // namespace

Status writeFileReplacing(const std::string& path, const std::string& bytes) {
    return writeFilesReplacing({FileWrite{path, bytes}});
}

Status writeFilesReplacing(const std::vector<FileWrite>& files) {
    std::vector<Pending> pending;
    auto removeTemporaries = [&] {
        for (const Pending& p : pending)
            ::unlink(p.temp.c_str());
    };
    for (const FileWrite& f : files) {
        if (f.path.empty() || f.path.back() == '/') {
            removeTemporaries();
            return Status::failure("无效的文件名：" + f.path);
        }
        Pending p{f.path, replacedTarget(f.path), {}};
        if (Status s = writeTemporary(p.path, p.target, f.bytes, p.temp); !s) {
            removeTemporaries();
            return s;
        }
        pending.push_back(std::move(p));
    }
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const Pending& p = pending[i];
        if (::rename(p.temp.c_str(), p.target.c_str()) != 0) {
            const int err = errno;
            for (std::size_t j = i; j < pending.size(); ++j)
                ::unlink(pending[j].temp.c_str());
            return Status::failure("无法保存文件：" + p.path + "（" + reason(err) + "）");
        }
        syncFolder(folderOf(p.target));
    }
    return Status::success();
}

} // namespace km
