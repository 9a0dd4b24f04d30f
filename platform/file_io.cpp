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

Status writeFileReplacing(const std::string& path, const std::string& bytes) {
    if (path.empty() || path.back() == '/')
        return Status::failure("无效的文件名：" + path);
    // Replace the file a link points to, not the link itself.
    std::string target = path;
    {
        std::error_code ec;
        if (std::filesystem::is_symlink(path, ec)) {
            const std::filesystem::path real = std::filesystem::weakly_canonical(path, ec);
            if (!ec)
                target = real.string();
        }
    }
    static std::atomic<unsigned> counter{0};
    Fd f;
    std::string temp;
    for (int attempt = 0; attempt < 100 && f.fd < 0; ++attempt) {
        temp = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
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

    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(f.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            int err = n < 0 ? errno : EIO;
            ::unlink(temp.c_str());
            return Status::failure("无法写入文件：" + path + "（" + reason(err) + "）");
        }
        done += std::size_t(n);
    }
    if (::close(f.release()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return Status::failure("无法写入文件：" + path + "（" + reason(err) + "）");
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return Status::failure("无法保存文件：" + path + "（" + reason(err) + "）");
    }
    return Status::success();
}

} // namespace km
