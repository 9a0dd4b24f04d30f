#include "app/user_folder.h"

#include <filesystem>
#include <unistd.h>

#include "platform/dirlist.h"
#include "platform/file_io.h"

namespace km {

namespace fs = std::filesystem;

std::string userDataFolder(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && xdgDataHome[0] == '/')
        return joinPath(xdgDataHome, "kesmori");
    if (home && home[0] == '/')
        return joinPath(home, ".local/share/kesmori");
    return {};
}

bool isUserOwnedFile(const std::string& rel) {
    if (rel.rfind("user/", 0) == 0 || rel.rfind("hx/", 0) == 0)
        return true;
    if (rel.rfind("ziyuan/", 0) != 0)
        return false;
    const std::string name = rel.substr(7);
    if (name == "qelvix.ini")
        return true;
    // hxN.mmp and hxNp.mmp: a quick slot's decoration pictures.
    return wildcardMatch("hx*.mmp", name) && name != "hx.mmp";
}

namespace {

std::string readStamp(const std::string& path) {
    Result<std::string> s = readWholeFile(path, 4096);
    return s ? *s : std::string();
}

// Copies one file through a temporary name beside the target, owner-writable whatever the
// delivered file's mode is (the delivery is read-only).
Status copyReplacing(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::path tmp = to;
    tmp += std::string(kTempFileMarker) + std::to_string(::getpid());
    fs::copy_file(from, tmp, fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::permissions(tmp,
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read,
                        ec);
    if (!ec)
        fs::rename(tmp, to, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return Status::failure("无法复制 " + from.string() + " 到 " + to.string() + "（" +
                               ec.message() + "）");
    }
    return Status::success();
}

} // namespace

Result<UserFolderUpdate> updateUserFolder(const std::string& delivered, const std::string& user) {
    if (!folderExists(delivered))
        return Error{"找不到安装的应用程序文件夹：" + delivered};
    const std::string deliveredStamp = readStamp(joinPath(delivered, kDeliveredStampFile));
    const std::string userStamp = joinPath(user, kUserStampFile);
    UserFolderUpdate update;
    if (fileExists(userStamp)) {
        if (readStamp(userStamp) == deliveredStamp)
            return update;
        update.merged = true;
    } else {
        // No stamp: a first start, or one that was interrupted before the copy was complete.
        update.copied = true;
    }

    std::error_code ec;
    fs::create_directories(user, ec);
    if (ec)
        return Error{"无法建立用户文件夹 " + user + "（" + ec.message() + "）"};
    const fs::path from(delivered), to(user);
    for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string rel = fs::relative(it->path(), from, ec).generic_string();
        if (ec)
            break;
        const fs::path target = to / rel;
        if (it->is_directory(ec)) {
            fs::create_directories(target, ec);
            if (ec)
                return Error{"无法建立文件夹 " + target.string() + "（" + ec.message() + "）"};
            continue;
        }
        if (!it->is_regular_file(ec) || rel == kDeliveredStampFile)
            continue;
        // The user's own files come from the delivery only when the user has none yet.
        if (isUserOwnedFile(rel) && fs::exists(target, ec))
            continue;
        const Status st = copyReplacing(it->path(), target);
        if (!st)
            return Error{st.message};
    }
    if (ec)
        return Error{"无法读取安装的应用程序文件夹 " + delivered + "（" + ec.message() + "）"};
    // Every copied file reaches the disk before the stamp says the copy is complete.
    ::sync();
    const Status st = writeFileReplacing(userStamp, deliveredStamp);
    if (!st)
        return Error{st.message};
    return update;
}

} // namespace km
