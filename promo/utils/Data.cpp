/*
 * Reads and writes text entries in a persistent store, which is opened through one helper for each
 * operation. configure must have supplied the paths before, or the call throws std::logic_error.
 * Changes are flushed before save and clear return.
 */
#include "promo/utils/Data.h"

#include <stdexcept>

#include "runtime/storage/KeyValueStore.h"

namespace promo {
namespace {
std::shared_ptr<rt::KeyValueStore> open(const rt::StoragePaths* paths) {
    if (!paths) throw std::logic_error("the client's store is used before the client is attached");
    return rt::KeyValueStore::open(*paths, Data::STORE);
}
}  // namespace

void Data::save(const std::string& key, const std::string& value) {
    auto store = open(paths_);
    store->set(key, value);
    store->flush();
}

std::optional<std::string> Data::load(const std::string& key) {
    return open(paths_)->get(key);
}

void Data::clear() {
    auto store = open(paths_);
    store->clear();
    store->flush();
}

}  // namespace promo
