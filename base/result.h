// What a step that can fail gives back: its value, or the error that stopped
// it. The error type says who reads it: a FileError (winui/file_io.h) for
// the system's code, a std::wstring for a sentence the user reads as it is,
// a std::string for the cause a command-line tool puts in its message
// (tool/byte_io.h) or for why a connection failed (net::NetResult). Portable, for every room.
//
//   Result<Picture, std::wstring> picture = DrawArtPicture(art, look);
//   if (!picture) return Tell(picture.Error());
//   Save(picture->png);
#pragma once

#include <utility>
#include <variant>

namespace qv {

template <typename T, typename E>
class [[nodiscard]] Result {
public:
    Result(T value) : outcome_(std::in_place_index<0>, std::move(value)) {}
    Result(E error) : outcome_(std::in_place_index<1>, std::move(error)) {}

    explicit operator bool() const { return outcome_.index() == 0; }
    const T& operator*() const { return std::get<0>(outcome_); }
    T& operator*() { return std::get<0>(outcome_); }
    const T* operator->() const { return &std::get<0>(outcome_); }
    T* operator->() { return &std::get<0>(outcome_); }
    const E& Error() const { return std::get<1>(outcome_); }

    friend bool operator==(const Result& result, const T& value) {
        return result && *result == value;
    }

private:
    std::variant<T, E> outcome_;
};

// The value of a step that gives nothing but its success:
// Result<Done, E> is done, or the error that stopped it.
struct Done {
    bool operator==(const Done&) const = default;
};

}  // namespace qv
