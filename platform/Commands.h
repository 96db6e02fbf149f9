// SPDX-License-Identifier: GPL-3.0-or-later
// How a command's failure reaches the user: every handler runs guarded, and an error that
// leaves it is shown in an error box while the program goes on.
#pragma once

#include <exception>
#include <functional>

namespace brindle {

// Shows the message of the exception in an error box.
void HandleException(std::exception_ptr ep = std::current_exception());
// Runs command; an exception that leaves it is reported. Returns whether it completed.
bool Guarded(const std::function<void()>& command);

} // namespace brindle
