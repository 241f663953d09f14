#pragma once

#include <cstddef>
#include <semaphore>
#include <string>
#include <string_view>

namespace backend {

// Argon2id over players' passwords: 19 MiB, 2 passes, 1 lane, a random 16-byte salt per hash, kept in
// the encoded "$argon2id$..." form. Each hash holds its memory for its whole run, so only `concurrent`
// run at once and a burst of sign-ins waits instead of exhausting memory. Thread-safe.
class PasswordHasher {
public:
    static constexpr unsigned MEMORY_KIB = 19 * 1024;
    static constexpr unsigned PASSES = 2;
    static constexpr unsigned LANES = 1;
    static constexpr std::size_t SALT_BYTES = 16;
    static constexpr std::size_t HASH_BYTES = 32;

    // Makes the dummy hash that unknown addresses are checked against.
    explicit PasswordHasher(int concurrent);
    PasswordHasher(const PasswordHasher&) = delete;
    PasswordHasher& operator=(const PasswordHasher&) = delete;

    // The encoded hash; throws std::runtime_error when Argon2 fails (out of memory).
    std::string Hash(std::string_view password);
    // Whether the password is the one of the encoded hash; false for a hash that cannot be read.
    bool Verify(const std::string& encoded, std::string_view password);
    // As long as Verify of a real account, and always false: for an address without an account.
    bool VerifyNothing(std::string_view password) {
        Verify(dummy_, password);
        return false;
    }

private:
    std::string HashUnlimited(std::string_view password) const;

    std::counting_semaphore<> slots_;
    std::string dummy_;
};

}  // namespace backend
