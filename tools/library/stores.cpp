#include "stores.h"
namespace kmlib {
km::Status writeStores(const std::string&) {
    return km::Status::success();
}
} // namespace kmlib
