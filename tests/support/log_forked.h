// Runs a piece of a test in a forked child, for what must not touch the
// test process itself: other user rights, a file-size limit.
#pragma once

#include <functional>
#include <string>

namespace testing_support {

// The text `work` answers in a child process; "child failed ({status})"
// when the child didn't end normally.
std::string text_from_child(const std::function<std::string()>& work);

}  // namespace testing_support
