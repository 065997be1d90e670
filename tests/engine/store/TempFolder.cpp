/*
 * Creates a uniquely named folder under the system temp folder and deletes it with its content on
 * destruction.
 */
#include "tests/engine/store/TempFolder.h"

#include <stdlib.h>

#include <string>

namespace engine::test {

TempFolder::TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "citydrive-test-XXXXXX").string();
    // mkdtemp writes the unique name over the six X characters, so it needs a buffer it may
    // change.
    path_ = ::mkdtemp(pattern.data());
}

TempFolder::~TempFolder() {
    // The error code keeps the destructor from throwing. Owner rights are added first because a
    // folder left read-only would not let its entries be removed.
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

}  // namespace engine::test
