#pragma once
// Runs a check in a forked child, for what must not touch the test process:
// dropped privileges (root may write anything, so an unwritable folder needs a
// plain user to mean something), resource limits, signals. The check returns
// what went wrong, empty when all is well; the child's crash or exit without a
// report counts as a failure too.
#include <functional>
#include <string>

namespace testing_support {

enum class Privileges { Keep, Drop };

// With Drop, a root test process runs the check as the user "nobody" (uid and gid
// 65534); any other user runs it as itself. Folders the check uses must let that user in.
std::string RunInChild(const std::function<std::string()>& check,
                       Privileges privileges = Privileges::Keep);
// The uid and gid the check of RunInChild(..., Privileges::Drop) runs as.
unsigned UnprivilegedUid();
unsigned UnprivilegedGid();

}  // namespace testing_support
