// Sets an environment variable for one scope and puts the old value back after it.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace testing_support {

class ScopedEnvironment {
  public:
    // A null value unsets the variable for the scope.
    ScopedEnvironment(std::string name, const char* value) : name(std::move(name)) {
        if (const char* old = std::getenv(this->name.c_str())) previous = old;
        if (value != nullptr) {
            setenv(this->name.c_str(), value, 1);
        } else {
            unsetenv(this->name.c_str());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        if (previous) {
            setenv(name.c_str(), previous->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }

  private:
    std::string name;
    std::optional<std::string> previous;
};

} // namespace testing_support
