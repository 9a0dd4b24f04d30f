#pragma once
// A value or a one-line error message. Deep code returns these; windows show them.
#include <string>
#include <utility>
#include <variant>

namespace km {

struct Error {
    std::string message;
};

template <class T> class Result {
  public:
    Result(T value) : v_(std::move(value)) {}
    Result(Error e) : v_(std::move(e)) {}
    bool ok() const { return std::holds_alternative<T>(v_); }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<T>(v_); }
    const T& value() const { return std::get<T>(v_); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    const std::string& error() const { return std::get<Error>(v_).message; }

  private:
    std::variant<T, Error> v_;
};

// For operations that produce nothing but may fail.
struct Status {
    std::string message; // empty = success
    bool ok() const { return message.empty(); }
    explicit operator bool() const { return ok(); }
    static Status success() { return {}; }
    static Status failure(std::string m) { return {std::move(m)}; }
};

} // namespace km
