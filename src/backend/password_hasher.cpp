/*
 * Hashes and checks passwords with Argon2id while a semaphore limits how many computations run at
 * once. Hash and Verify each take a slot for their whole run, and the work of hashing itself sits
 * in HashUnlimited, which takes none. The constructor uses that to prepare the dummy hash.
 */
#include "backend/password_hasher.h"

#include <argon2.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace backend {
namespace {

// Releases the slot however the hash ends.
class Slot {
public:
    explicit Slot(std::counting_semaphore<>& slots) : slots_(slots) { slots_.acquire(); }
    ~Slot() { slots_.release(); }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

private:
    std::counting_semaphore<>& slots_;
};

}  // namespace

// A count of zero or less becomes 1, since with no slots each call would wait forever.
PasswordHasher::PasswordHasher(int concurrent) : slots_(concurrent > 0 ? concurrent : 1) {
    std::vector<unsigned char> random(16);
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1)
        throw std::runtime_error("the random generator gave no bytes");
    // The dummy is made from random bytes that are not kept, with the same cost settings as real
    // hashes, so that checking against it takes as long.
    dummy_ = HashUnlimited(std::string_view(reinterpret_cast<const char*>(random.data()), random.size()));
}

std::string PasswordHasher::HashUnlimited(std::string_view password) const {
    unsigned char salt[SALT_BYTES];
    if (RAND_bytes(salt, sizeof salt) != 1) throw std::runtime_error("the random generator gave no bytes");
    std::string encoded(argon2_encodedlen(PASSES, MEMORY_KIB, LANES, SALT_BYTES, HASH_BYTES, Argon2_id),
                        '\0');
    const int result = argon2id_hash_encoded(PASSES, MEMORY_KIB, LANES, password.data(), password.size(),
                                             salt, sizeof salt, HASH_BYTES, encoded.data(), encoded.size());
    if (result != ARGON2_OK)
        throw std::runtime_error(std::string("Argon2 failed: ") + argon2_error_message(result));
    // The buffer has room for the terminating zero, which is cut off here so that the string holds
    // only the encoded text.
    encoded.resize(encoded.find('\0'));
    return encoded;
}

std::string PasswordHasher::Hash(std::string_view password) {
    Slot slot(slots_);
    return HashUnlimited(password);
}

bool PasswordHasher::Verify(const std::string& encoded, std::string_view password) {
    // Held until after the return value is computed, so the slot covers all of Argon2's use of
    // memory.
    Slot slot(slots_);
    // Argon2 compares the computed hash with the stored one in constant time.
    return argon2id_verify(encoded.c_str(), password.data(), password.size()) == ARGON2_OK;
}

}  // namespace backend
