#pragma once

#include <map>
#include <optional>
#include <string>

namespace testsupport {

// Environment variables set, or unset where given none, for the object's life, then put back as they
// were. Set them before the test starts threads of its own: the environment is not guarded against a
// concurrent reader.
class EnvGuard {
public:
    using Values = std::map<std::string, std::optional<std::string>>;

    explicit EnvGuard(const Values& values);
    EnvGuard(const std::string& name, const std::optional<std::string>& value)
        : EnvGuard(Values{{name, value}}) {}
    ~EnvGuard();
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    static void set(const std::string& name, const std::optional<std::string>& value);

    Values saved;
};

} // namespace testsupport
