#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tandor {

// The private names an entry is set aside under, in its own folder and in one
// step, before it is checked and then removed or put back (see
// removeSetAside). A process ended in between leaves the entry under it.

// A fresh private name: ".tandor-removing-", then key and "-" when the work
// that sets entries aside must find them again after a kill, then 32 random
// upper-case hexadecimal digits. Nothing when the system gives no random
// bytes, with errno set.
std::optional<std::string> setAsideName(std::string_view key = {});

// Whether name is one that setAsideName(key) gives, or one an earlier version
// gave in its place: those carry a random identifier, upper-case hexadecimal
// digits in groups of 8-4-4-4-12, where the 32 digits are. Without a key,
// only names without one.
bool isSetAsideName(std::string_view name, std::string_view key = {});

}  // namespace tandor
