/*
 * Checks the secrets a build is made with and the functions that depend on them: the salted
 * SHA-256 hash, random salts, strict Base64, UTF-16 conversion and the decryption of old saves.
 * The secrets are one process-wide set that Load replaces and Reset puts back to the built-in
 * values; hashing and decryption read whatever is in force at the call. Expected values come from
 * outside the code under test where possible: published vectors, digests made with other tools and
 * fixture files. Bad input has to yield an empty optional, or the defaults with one warning, and
 * the log is captured to prove that no secret is written there.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <latch>
#include <optional>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/random.h"
#include "platform/build_secrets.h"
#include "platform/crypto.h"

namespace {

using platform::BuildSecrets;
namespace fs = std::filesystem;

// Taken from the build, so the tests find their data from whatever directory they are started in.
const fs::path SOURCE_DIR = BRASSMOOR_SOURCE_DIR;
const fs::path FIXTURES = SOURCE_DIR / "tests/fixtures/legacy_save";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string and no error, so callers must notice that themselves.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Takes line breaks off the end only. The fixture's text has to lose its own, because Decrypt
// refuses text with a trailing line break.
std::string WithoutLineBreak(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// Converts char by char, so bytes above 0x7f keep their bit pattern even where char is signed.
std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// Resets the secrets on both sides of a test, since a loaded file would otherwise change the
// hashes of the tests after it.
class CryptoTest : public ::testing::Test {
protected:
    void SetUp() override { BuildSecrets::Reset(); }
    void TearDown() override {
        BuildSecrets::Reset();
        std::error_code ignored;
        // The form with an error code does not throw; many tests write no file, so the directory
        // may not exist.
        fs::remove_all(dir_, ignored);
    }

    // Makes the directory when first needed and replaces an earlier file of that name. The stream
    // is closed before the path is returned, so the text can be read at once.
    fs::path WriteFile(const std::string& name, const std::string& text) {
        fs::create_directories(dir_);
        fs::path file = dir_ / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

private:
    fs::path dir_ =
        fs::path(::testing::TempDir()) /
        ("crypto_test_" + std::to_string(::getpid()) + "_" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

// --- Build secrets ------------------------------------------------------------------------------------

TEST_F(CryptoTest, ShippedSecretsFileHoldsTheCompiledInDefaults) {
    // The two copies must agree, or a build without the file would sign saves the shipped build rejects.
    engine::LogCapture log;
    // Load has to succeed, because after a failed one the defaults are in force anyway and the
    // next check would pass for the wrong reason.
    ASSERT_TRUE(BuildSecrets::Load(SOURCE_DIR / "data/secrets.json"));
    EXPECT_EQ(BuildSecrets::Get(), BuildSecrets::Defaults());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    // Byte for byte, with every key: a build records its file by the bytes' hash.
    std::ifstream in(SOURCE_DIR / "data/secrets.json", std::ios::binary);
    // The extra brackets around the first iterator keep the line from being read as a function
    // declaration.
    const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(shipped, BuildSecrets::FileText(BuildSecrets::Defaults()));
}

// Falling back on the built-in values when the file cannot be used changes every hash the game makes;
// that is safe only where the build's own file held the built-in values (or there was none).
TEST_F(CryptoTest, AnUnusableSecretsFileStopsTheStartOnlyOfABuildWhoseFileDiffersFromItsDefaults) {
    // Pairs five states of the file with three kinds of build, 15 cases in all. A start is refused
    // in three: the missing file, the directory and the broken file, each with the build whose own
    // file held other values.
    BuildSecrets other = BuildSecrets::Defaults();
    // One changed value is enough to give the file text another hash.
    other.SaveSalt = "Qq7!Ww2eR";
    const std::string otherText = BuildSecrets::FileText(other);
    const std::string noFile;
    const std::string equalFile = BuildSecrets::FileSha256(BuildSecrets::Defaults());
    const std::string otherFile = BuildSecrets::FileSha256(other);
    // Each case starts from an empty place for the file.
    const auto place = [&] {
        // The probe file is written just to have the directory made; the path returned is that of
        // secrets.json beside it.
        const fs::path file = WriteFile("probe", "").parent_path() / "secrets.json";
        // Clears a directory as well as a file, since one of the cases leaves a directory under
        // this name.
        fs::remove_all(file);
        return file;
    };
    const auto write = [&](const std::string& text) {
        // Cleared first, because a stream cannot open a path that is still a directory.
        place();
        return WriteFile("secrets.json", text);
    };
    struct Case {
        const char* file;
        std::function<fs::path()> make;
        bool usable;
    };
    const std::vector<Case> files = {
        {"the built-in values", [&] { return write(BuildSecrets::FileText(BuildSecrets::Defaults())); },
         true},
        {"other values", [&] { return write(otherText); }, true},
        {"missing", place, false},
        {"a directory",
         [&] {
             const fs::path file = place();
             fs::create_directories(file);
             return file;
         },
         false},
        {"broken", [&] { return write(otherText.substr(0, otherText.size() / 2)); }, false},
    };
    for (const Case& c : files) {
        // Pointers, so that the label and the refusal below go by which build it is and not by
        // comparing texts.
        for (const std::string* build : {&noFile, &equalFile, &otherFile}) {
            SCOPED_TRACE(std::string("file ") + c.file + ", build " +
                         (build == &noFile      ? "without a file"
                          : build == &equalFile ? "with the built-ins"
                                                : "with other values"));
            BuildSecrets::Reset();
            const fs::path file = c.make();
            engine::LogCapture log;
            // The result is not looked at here; MayStart has to remember by itself whether the
            // load worked.
            BuildSecrets::Load(file);
            std::string why;
            // A missing file with a build that had the built-in values starts, since the hashes
            // come out the same. The same missing file with otherFile is refused.
            const bool refused = !c.usable && build == &otherFile;
            EXPECT_EQ(BuildSecrets::MayStart(why, *build), !refused);
            if (!c.usable) {
                EXPECT_EQ(BuildSecrets::Get(), BuildSecrets::Defaults());
            }
            if (refused) {
                EXPECT_NE(why.find(file.string()), std::string::npos) << why;
                // Neither the values in force nor those of the other set may show up, whether in
                // the reason given to the caller or in a log line.
                for (const BuildSecrets& values : {BuildSecrets::Defaults(), other}) {
                    for (const std::string& secret :
                         {values.HashPrefix, values.SaveSalt, values.LevelSaveSalt, values.PassPhrase}) {
                        EXPECT_EQ(why.find(secret), std::string::npos) << why;
                        for (const std::string& line : log.Lines())
                            EXPECT_EQ(line.find(secret), std::string::npos) << line;
                    }
                }
            } else {
                EXPECT_TRUE(why.empty()) << why;
            }
            // A good load later (or a reset) is what the game may start on again.
            BuildSecrets::Reset();
            // A refusal does not stick: the same build may start once the failed load is
            // forgotten.
            EXPECT_TRUE(BuildSecrets::MayStart(why, *build));
        }
    }
}

TEST_F(CryptoTest, SecretsFileOverridesOnlyTheKeysItHolds) {
    // 26 hex digits make the 13 bytes of the salt, and the mixed case checks that FF and ff are
    // read alike.
    fs::path file =
        WriteFile("partial.json", R"({"SaveSalt": "AAAAbbbb9", "LegacySalt": "00FF00ff00ff00ff00ff00ff00"})");
    ASSERT_TRUE(BuildSecrets::Load(file));

    // Starting from the defaults makes the comparison cover the keys the file leaves out.
    BuildSecrets expected = BuildSecrets::Defaults();
    expected.SaveSalt = "AAAAbbbb9";
    expected.LegacySalt = {0x00, 0xff, 0x00, 0xff, 0x00, 0xff, 0x00, 0xff, 0x00, 0xff, 0x00, 0xff, 0x00};
    EXPECT_EQ(BuildSecrets::Get(), expected);

    BuildSecrets::Reset();
    EXPECT_EQ(BuildSecrets::Get(), BuildSecrets::Defaults());
}

TEST_F(CryptoTest, BadSecretsFileKeepsTheDefaultsAndNamesTheKeyButNeverAValue) {
    struct Case {
        const char* label;
        std::string text;
        std::string key;  // expected in the warning; empty for faults of the whole file
        // Long values are given by their first part, such as the first eight digits of a salt, so
        // that quoting even a piece of one in the log fails the test.
        std::string badValue;
    };
    // Lengths are tried on both sides where it matters: a HashPrefix of six or eight characters is
    // refused, which leaves seven.
    const std::vector<Case> cases = {
        {"prefix too short", R"({"HashPrefix": "Qz9#kw"})", "HashPrefix", "Qz9#kw"},
        {"prefix too long", R"({"HashPrefix": "Qz9#kwXY"})", "HashPrefix", "Qz9#kwXY"},
        // Seven bytes but six characters: lengths count characters of ASCII text, not bytes.
        {"prefix not ASCII", R"({"HashPrefix": "Qz9#kö"})", "HashPrefix", "Qz9#kö"},
        {"prefix with a space", R"({"HashPrefix": "Qz9 kwX"})", "HashPrefix", "Qz9 kwX"},
        {"save salt length", R"({"SaveSalt": "Pw4!xy"})", "SaveSalt", "Pw4!xy"},
        {"level salt type", R"({"LevelSaveSalt": 123456789})", "LevelSaveSalt", "123456789"},
        {"pass phrase length", R"({"PassPhrase": "Mm7^Mm7^M"})", "PassPhrase", "Mm7^Mm7^M"},
        {"pass phrase control", "{\"PassPhrase\": \"Mm7^Mm7^M\\t\"}", "PassPhrase", "Mm7^Mm7^M"},
        {"legacy salt not hex", R"({"LegacySalt": "zz1e93a07bd2468f0e37c94a21"})", "LegacySalt", "zz1e93a0"},
        {"legacy salt length", R"({"LegacySalt": "5c1e93a07bd2468f0e37c94a"})", "LegacySalt", "5c1e93a0"},
        {"legacy salt as array", R"({"LegacySalt": [1, 2, 3]})", "LegacySalt", ""},
        {"misspelt key", R"({"SaveSlat": "Pw4!xyzab"})", "SaveSlat", "Pw4!xyzab"},
        // The good key comes first: it must not stay applied when a later one is bad.
        {"good then bad", R"({"HashPrefix": "Good#01", "SaveSalt": "short"})", "SaveSalt", "short"},
        {"not JSON", R"({"HashPrefix": "Qz9#kwX")", "", "Qz9#kwX"},
        {"not an object", R"(["Qz9#kwX"])", "", "Qz9#kwX"},
    };
    const BuildSecrets defaults = BuildSecrets::Defaults();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fs::path file = WriteFile("secrets.json", c.text);
        // Made anew for each case, just before the load, so the count below belongs to this file
        // alone.
        engine::LogCapture log;
        EXPECT_FALSE(BuildSecrets::Load(file));
        // Nothing of a bad file may stay in force, not even the good key read before the bad one.
        EXPECT_EQ(BuildSecrets::Get(), defaults);

        auto warnings = log.Entries();
        // Exactly one warning, and checked with ASSERT because the first entry is read next.
        ASSERT_EQ(warnings.size(), 1u);
        const std::string& line = warnings[0].text;
        EXPECT_EQ(warnings[0].level, engine::LogLevel::Warning);
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        if (!c.key.empty()) {
            // The key is looked for in its quotes, so a chance match elsewhere in the line does
            // not count.
            EXPECT_NE(line.find("\"" + c.key + "\""), std::string::npos) << line;
        }
        if (!c.badValue.empty()) {
            EXPECT_EQ(line.find(c.badValue), std::string::npos) << line;
        }
        // Besides the secrets in force, the good value of the rejected file has to stay out of the
        // log.
        for (const std::string& secret : {defaults.HashPrefix, defaults.SaveSalt, defaults.LevelSaveSalt,
                                          defaults.PassPhrase, std::string("Good#01")}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }

    engine::LogCapture log;
    // The directory does not exist either; that counts as a missing file, with a single warning
    // that names it.
    EXPECT_FALSE(BuildSecrets::Load(fs::path(::testing::TempDir()) / "no_such_dir" / "missing.json"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("missing.json"));
}

// --- Integrity hash -----------------------------------------------------------------------------------

struct HashCase {
    const char* label;
    std::string input;
    std::string salt;
    const char* expected;
};

// Expectations made outside the game with coreutils, over prefix + salt + input of the default secrets:
//   printf '%s' '<prefix><salt><input>' | sha256sum
std::vector<HashCase> DefaultSecretHashes() {
    // The digests hold for these defaults only: a change to HashPrefix, SaveSalt or LevelSaveSalt
    // means making the ones that use it again.
    const BuildSecrets d = BuildSecrets::Defaults();
    return {
        {"empty input", "", d.SaveSalt, "fcb5332582e8e3dc6ab05c6bfc543c389a7fb9dd50f6a5205ed0b9e3c0011c78"},
        {"prefix alone", "", "", "7415572484344d138d68ff436d6de6d502b9e554c73863a2ba48e76d62279cf9"},
        {"save text", R"({"UserId":"482915730264518","Gold":{"mantissa":1.5,"exponent":3}})", d.SaveSalt,
         "89aeabfbb89aa6b484a18bfc66a48e6727460cd41e6567a42d8f0ed15c48b5b2"},
        {"non-ASCII", "Zoë 日本 🛡", d.LevelSaveSalt,
         "e92577e11790856da88756a69c9fbcac02208d212bf127215da53eba71be24cf"},
        // A request signature: random salt, then user id and body as the input.
        {"request", R"(482915730264518{"episodeId":"3","isCompleted":true})", "1804289383",
         "11774d9513615912da56293f545efb6cad3864b32561c6b8070eff96a04bbc07"},
    };
}

TEST_F(CryptoTest, HashMatchesAnIndependentSha256OfPrefixSaltAndInput) {
    for (const auto& c : DefaultSecretHashes()) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(platform::GetSha256Hash(c.input, c.salt), c.expected);
    }
    // Same bytes split differently between salt and input: only the concatenation counts.
    EXPECT_EQ(platform::GetSha256Hash("", BuildSecrets::Defaults().SaveSalt),
              platform::GetSha256Hash(BuildSecrets::Defaults().SaveSalt, ""));
}

TEST_F(CryptoTest, HashUsesThePrefixOfTheLoadedSecrets) {
    // The prefix comes first, then the salt, then the input, so input "x" with salt "y" hashes
    // Abc-123yx.
    ASSERT_TRUE(BuildSecrets::Load(WriteFile("secrets.json", R"({"HashPrefix": "Abc-123"})")));
    // printf '%s' 'Abc-123yx' | sha256sum
    EXPECT_EQ(platform::GetSha256Hash("x", "y"),
              "fd1d48b34d5d81ab23e91f41f39c69ff30aeb66e4016bc379467221e283c8533");
}

TEST_F(CryptoTest, HashesOnManyThreadsAtOnceStayCorrect) {
    auto cases = DefaultSecretHashes();
    // A long input keeps each hash busy long enough for the threads to overlap inside one.
    const std::string record(16 * 1024, 'r');
    // Made on one thread before the others start, as the value the threads have to reproduce. The
    // case below keeps a pointer into this string, which lives until after the joins.
    const std::string recordHash = platform::GetSha256Hash(record, "s");
    cases.push_back({"long", record, "s", recordHash.c_str()});

    // Holds the threads back until all four have arrived, so they hash at the same time. The
    // number must match the size of wrong, or the wait would not end.
    std::latch start(4);
    // One slot per thread, so the counts need no lock; they are read after the joins.
    std::vector<int> wrong(4, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < wrong.size(); ++t) {
        // t is captured by value, because the loop changes it while the threads run.
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (std::size_t round = 0; round < 2000; ++round) {
                // The offset by t makes the threads hash different inputs in the same round. With
                // six cases, thread 3 in round 4 takes case 7 % 6 = 1.
                const auto& c = cases[(t + round) % cases.size()];
                if (platform::GetSha256Hash(c.input, c.salt) != c.expected) ++wrong[t];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong, std::vector<int>(wrong.size(), 0));
}

TEST_F(CryptoTest, SaltIsCanonicalDecimalBelowTheIntMaximumAndFollowsTheSeed) {
    // No sign and no leading zeros, so each number has one spelling.
    const std::regex decimal("0|[1-9][0-9]{0,9}");
    auto draw = [] {
        std::vector<std::string> salts;
        for (int i = 0; i < 2000; ++i) salts.push_back(platform::GetSalt());
        return salts;
    };
    engine::Random::InitState(42);
    auto first = draw();
    for (const auto& salt : first) {
        ASSERT_TRUE(std::regex_match(salt, decimal)) << salt;
        // Ten digits can go beyond the int range, so the bound is checked apart from the pattern
        // and the text is read as a long long.
        ASSERT_LT(std::stoll(salt), 2147483647LL) << salt;
    }
    // Among 2000 even draws from about two thousand million numbers a repeat is rare, so the limit
    // leaves ample room and still catches a generator that gets stuck.
    EXPECT_GT(std::set<std::string>(first.begin(), first.end()).size(), 1990u);
    // The same seed has to give the same 2000 salts in the same order, which holds only if GetSalt
    // draws from engine::Random and nothing else.
    engine::Random::InitState(42);
    EXPECT_EQ(draw(), first);
}

// --- Base64 -------------------------------------------------------------------------------------------

TEST_F(CryptoTest, Base64RoundTripsKnownVectorsAndEveryByteValue) {
    // RFC 4648 section 10.
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(platform::Base64Encode(Bytes(plain)), encoded);
        EXPECT_EQ(platform::Base64Decode(encoded), Bytes(plain));
    }
    std::vector<std::uint8_t> all;
    // Counts down from 255 to 0, so each byte value occurs once, 0 included.
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(255 - i));
    // The three lengths cover the three endings: 256 leaves one byte over and needs two pads, 255
    // divides by three and needs none, 254 leaves two bytes and needs one pad.
    for (std::size_t length : {all.size(), all.size() - 1, all.size() - 2}) {
        std::vector<std::uint8_t> bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
        auto text = platform::Base64Encode(bytes);
        // 256 bytes become 344 characters, long enough for a writer that wraps its lines to show
        // itself.
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(platform::Base64Decode(text), bytes);
    }
}

TEST_F(CryptoTest, Base64RejectsWhatTheStandardWriterNeverProduces) {
    // In "Zh==" the h is 100001 in bits: the first two complete the letter f, and the last four
    // belong to no byte and should be 0, as they are in "Zg==". The NUL case gives its length,
    // because the string would otherwise end before that byte.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"length not a multiple of 4", "Zm9"},
        {"missing padding", "Zg"},
        {"one pad too few", "Zg="},
        {"three pads", "Z==="},
        {"only padding", "===="},
        {"padding then data", "Zg==Zm9v"},
        {"pad inside a group", "Zm=v"},
        {"unused bits set", "Zh=="},
        {"unused bits set, one pad", "Zm9="},
        {"space", "Zm9v YmFy"},
        {"line break", "Zm9v\nYmFy"},
        {"trailing line break", "Zm9vYmFy\n"},
        {"URL-safe alphabet", "-_-_"},
        {"other symbol", "Zm9*"},
        {"NUL", std::string("Zm9\0", 4)},
        {"non-ASCII byte", "Zm9\xc3"},
    };
    for (const auto& [label, text] : cases) {
        SCOPED_TRACE(label);
        // The whole text is refused; the good groups before the fault are not handed back.
        EXPECT_EQ(platform::Base64Decode(text), std::nullopt);
    }
}

// --- UTF-16LE to UTF-8 --------------------------------------------------------------------------------

TEST_F(CryptoTest, Utf16ConversionCoversEveryEncodedLengthAndRejectsBrokenSurrogates) {
    struct Case {
        const char* label;
        std::vector<std::uint8_t> utf16;
        // Empty means the input is refused, which differs from the empty string that empty input
        // gives.
        std::optional<std::string> utf8;
    };
    // The good cases sit on the edges where the UTF-8 length changes and around the surrogate
    // range. The emoji pair reads as D83D DEE1, low byte first; 0x10000 + 0x3D * 0x400 + 0x2E1 is
    // 0x1F6E1, which takes four bytes in UTF-8.
    const std::vector<Case> cases = {
        {"empty", {}, ""},
        {"NUL is text", {0x00, 0x00}, std::string(1, '\0')},
        {"last one-byte", {0x7f, 0x00}, "\x7f"},
        {"first two-byte", {0x80, 0x00}, "\xc2\x80"},
        {"last two-byte", {0xff, 0x07}, "\xdf\xbf"},
        {"first three-byte", {0x00, 0x08}, "\xe0\xa0\x80"},
        {"just below surrogates", {0xff, 0xd7}, "\xed\x9f\xbf"},
        {"just above surrogates", {0x00, 0xe0}, "\xee\x80\x80"},
        {"last BMP", {0xff, 0xff}, "\xef\xbf\xbf"},
        {"first pair", {0x00, 0xd8, 0x00, 0xdc}, "\xf0\x90\x80\x80"},
        {"emoji pair", {0x3d, 0xd8, 0xe1, 0xde}, "\xf0\x9f\x9b\xa1"},
        {"last pair", {0xff, 0xdb, 0xff, 0xdf}, "\xf4\x8f\xbf\xbf"},
        {"mixed", {0x5a, 0x00, 0xeb, 0x00, 0xe5, 0x65, 0x3d, 0xd8, 0xe1, 0xde, 0x21, 0x00}, "Zë日🛡!"},
        {"odd byte count", {0x41, 0x00, 0x42}, std::nullopt},
        {"high surrogate at the end", {0x41, 0x00, 0x3d, 0xd8}, std::nullopt},
        {"high then letter", {0x3d, 0xd8, 0x41, 0x00}, std::nullopt},
        {"high then high", {0x3d, 0xd8, 0x3d, 0xd8, 0xe1, 0xde}, std::nullopt},
        {"low alone", {0xe1, 0xde}, std::nullopt},
        {"pair reversed", {0xe1, 0xde, 0x3d, 0xd8}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(platform::Utf16LeToUtf8(c.utf16), c.utf8);
    }
}

// --- Legacy encrypted form ----------------------------------------------------------------------------
// The fixtures come from tests/fixtures/legacy_save/make_fixture.py (hashlib and the openssl command).

TEST_F(CryptoTest, DecryptsTheLegacyFixtureWithOrWithoutTheSpaces) {
    const std::string spaced = WithoutLineBreak(ReadText(FIXTURES / "legacy_record.txt"));
    // Left with whatever line break it has, because the decrypted text must match it byte for
    // byte.
    const std::string plain = ReadText(FIXTURES / "legacy_record.plain.json");
    // Catches a fixture that cannot be read, which ReadText hands back as an empty string.
    ASSERT_FALSE(plain.empty());
    ASSERT_NE(spaced.find(' '), std::string::npos) << "the fixture should exercise the space form";

    std::string restored = spaced;
    // The stored form has a space wherever Base64 has a plus sign. Decrypt must take both forms
    // and give the same text.
    std::replace(restored.begin(), restored.end(), ' ', '+');
    for (const auto& text : {spaced, restored}) {
        EXPECT_EQ(platform::Decrypt(text), plain);
    }
}

TEST_F(CryptoTest, DecryptRejectsPlaintextThatIsNotUtf16) {
    // One encrypted text per line; getline takes off the line break that Decrypt would refuse.
    std::istringstream lines(ReadText(FIXTURES / "legacy_bad_utf16.txt"));
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        SCOPED_TRACE(line);
        EXPECT_EQ(platform::Decrypt(line), std::nullopt);
    }
    // Without the count, a missing or shortened fixture would pass with nothing checked.
    EXPECT_EQ(count, 4);
}

TEST_F(CryptoTest, DecryptRejectsDamagedTextAndWrongSecretsWithoutLoggingThem) {
    const std::string good = WithoutLineBreak(ReadText(FIXTURES / "legacy_record.txt"));
    std::string base64 = good;
    // Base64Decode refuses spaces, so the plus signs are put back before the raw cipher bytes are
    // taken.
    std::replace(base64.begin(), base64.end(), ' ', '+');
    const std::vector<std::uint8_t> cipher = *platform::Base64Decode(base64);
    ASSERT_EQ(cipher.size() % 16, 0u);
    // Two blocks of 16 bytes are the least that the flip at size - 17 needs.
    ASSERT_GE(cipher.size(), 32u);

    // Works on a copy, so each case has one changed bit and no damage left from another.
    auto flipped = [&](std::size_t at) {
        auto bytes = cipher;
        bytes[at] ^= 0x01;
        return platform::Base64Encode(bytes);
    };
    auto cut = [&](std::size_t removed) {
        return platform::Base64Encode(std::span(cipher).first(cipher.size() - removed));
    };
    // For 32 bytes, size - 17 is byte 15, which CBC combines with plaintext byte 31, so a padding
    // value of 6 would turn into 7. A flip in the last byte garbles its whole block instead.
    // "QUJD" is sound Base64 but gives three bytes, less than a block.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"garbage", "this is not a save"},
        {"Base64 but not whole blocks", "QUJD"},
        {"one byte short", cut(1)},
        {"last block gone", cut(16)},
        // In CBC a flip in the block before the last lands on the padding byte itself.
        {"padding byte flipped", flipped(cipher.size() - 17)},
        {"last byte flipped", flipped(cipher.size() - 1)},
        {"cut inside Base64", good.substr(0, good.size() - 3)},
        {"trailing line break", good + "\n"},
    };
    // Stays in place through both loops, so the check at the end covers the damaged texts and the
    // wrong secrets.
    engine::LogCapture log;
    for (const auto& [label, text] : cases) {
        SCOPED_TRACE(label);
        EXPECT_EQ(platform::Decrypt(text), std::nullopt);
    }

    // Each file holds one well-formed key that loads without complaint, so the failure comes from
    // decrypting and can be put down to that key.
    const std::vector<std::pair<const char*, std::string>> wrongSecrets = {
        {"pass phrase", R"({"PassPhrase": "Hb8&uR2k@X"})"},
        {"legacy salt", R"({"LegacySalt": "5c1e93a07bd2468f0e37c94a20"})"},
    };
    for (const auto& [label, json] : wrongSecrets) {
        SCOPED_TRACE(label);
        ASSERT_TRUE(BuildSecrets::Load(WriteFile("secrets.json", json)));
        EXPECT_EQ(platform::Decrypt(good), std::nullopt);
        // Puts the right pass phrase back before the salt is tried on its own.
        BuildSecrets::Reset();
    }
    // No line at whatever level: neither the failed decryptions nor the two good loads may log
    // anything.
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
