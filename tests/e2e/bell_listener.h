// Hears a virtual display's bell, through the notices of the X keyboard extension. The X
// headers stay in the source: their macros (None, Bool, Status) clash with GoogleTest's names.
#pragma once

#include <memory>
#include <string>

namespace testing_support {

class BellListener {
  public:
    explicit BellListener(const std::string& displayName);
    ~BellListener();
    BellListener(const BellListener&) = delete;
    BellListener& operator=(const BellListener&) = delete;

    // Whether the bell rang since the last call (or since the listener was made).
    bool rang();

  private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};

} // namespace testing_support
