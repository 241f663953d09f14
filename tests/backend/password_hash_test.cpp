// The Argon2id hashes of players' passwords.
#include <gtest/gtest.h>

#include <thread>

#include "backend/password_hasher.h"

namespace {

TEST(PasswordHasher, HashesInTheEncodedArgon2idFormWithASaltOfItsOwn) {
    backend::PasswordHasher hasher(2);
    const std::string hash = hasher.Hash("correct horse");
    EXPECT_EQ(hash.rfind("$argon2id$v=19$m=19456,t=2,p=1$", 0), 0u) << hash;
    EXPECT_EQ(hash.find("correct horse"), std::string::npos);
    EXPECT_NE(hasher.Hash("correct horse"), hash) << "each hash has a random salt";

    EXPECT_TRUE(hasher.Verify(hash, "correct horse"));
    EXPECT_FALSE(hasher.Verify(hash, "correct horsE"));
    EXPECT_FALSE(hasher.Verify(hash, ""));
    EXPECT_FALSE(hasher.Verify("$argon2id$v=19$garbage", "correct horse"));
    EXPECT_FALSE(hasher.Verify("", "correct horse"));
    EXPECT_FALSE(hasher.VerifyNothing("correct horse"));
}

TEST(PasswordHasher, ManyThreadsAtOnceAllGetTheirAnswer) {
    backend::PasswordHasher hasher(2);
    const std::string hash = hasher.Hash("shared secret");
    std::vector<std::thread> threads;
    std::vector<int> right(6, 0);
    for (std::size_t i = 0; i < right.size(); ++i)
        threads.emplace_back(
            [&, i] { right[i] = hasher.Verify(hash, i % 2 == 0 ? "shared secret" : "no") ? 1 : 0; });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(right, (std::vector<int>{1, 0, 1, 0, 1, 0}));
}

}  // namespace
