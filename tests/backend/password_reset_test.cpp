// A forgotten password: the reset message lands in the outbox as a file only its owner may read, its
// code works once and for 30 minutes, and using it ends every session of the account. The answer never
// tells whether the address has an account.
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "accounts_fixture.h"

namespace {

class PasswordResetTest : public test::AccountsOnEachStorage {
protected:
    std::vector<std::filesystem::path> OutboxFiles() {
        std::vector<std::filesystem::path> files;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(OutboxDir(), ignored))
            files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }

    static std::string Contents(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Asks for a reset and reads the code out of the one new message.
    std::string RequestCode(const std::string& email) {
        const std::size_t before = OutboxFiles().size();
        const test::Reply sent = SendReset(email);
        EXPECT_EQ(sent.Status, 200) << sent.Text;
        const std::vector<std::filesystem::path> files = OutboxFiles();
        EXPECT_EQ(files.size(), before + 1);
        if (files.size() != before + 1) return {};
        std::smatch code;
        const std::string text = Contents(files.back());
        EXPECT_TRUE(std::regex_search(text, code, std::regex("#token=([0-9a-f]{64})"))) << text;
        return code.size() > 1 ? code[1].str() : std::string();
    }
};

TEST_P(PasswordResetTest, TheCodeFromTheOutboxSetsANewPasswordOnceAndEndsEverySession) {
    const Session first = SignedUp();
    const Session second = SessionOf(SignIn(EMAIL, PASSWORD));

    const test::Reply sent = SendReset("player.one@EXAMPLE.com");
    ASSERT_EQ(sent.Status, 200) << sent.Text;
    EXPECT_EQ(sent.Body, (nlohmann::json{{"sent", true}}));
    const std::vector<std::filesystem::path> files = OutboxFiles();
    ASSERT_EQ(files.size(), 1u);
    struct stat info {};
    ASSERT_EQ(::stat(files[0].c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << std::oct << (info.st_mode & 0777);
    const std::string text = Contents(files[0]);
    EXPECT_EQ(text.rfind(std::string("To: ") + EMAIL + "\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("\r\nSubject: "), std::string::npos) << text;
    EXPECT_NE(text.find(server_->Url() + "/auth/reset"), std::string::npos) << text;
    std::smatch match;
    ASSERT_TRUE(std::regex_search(text, match, std::regex("#token=([0-9a-f]{64})"))) << text;
    const std::string code = match[1];

    const test::Reply tooShort = ResetPassword(code, "12345");
    EXPECT_EQ(tooShort.Status, 400);
    EXPECT_EQ(ErrorStatus(tooShort), "INVALID_ARGUMENT");
    const test::Reply reset = ResetPassword(code, "a new password");
    EXPECT_EQ(reset.Status, 200) << reset.Text << " (a refused password must not spend the code)";
    EXPECT_EQ(reset.Body, nlohmann::json::object());

    for (const Session* session : {&first, &second}) {
        EXPECT_EQ(CallAs(session->Access, session->UserId), 401);
        EXPECT_EQ(Refresh(session->Refresh).Status, 401);
    }
    EXPECT_EQ(SignIn(EMAIL, PASSWORD).Status, 400);
    EXPECT_EQ(SessionOf(SignIn(EMAIL, "a new password")).UserId, first.UserId);

    const test::Reply again = ResetPassword(code, "a third password");
    EXPECT_EQ(again.Status, 400);
    EXPECT_EQ(ErrorStatus(again), "INVALID_ARGUMENT");
    EXPECT_EQ(again.Body["error"]["message"], "The reset link is not valid or has expired.");
}

TEST_P(PasswordResetTest, AnAddressWithoutAnAccountGetsTheSameAnswerAndNoMessage) {
    SignedUp();
    const test::Reply known = SendReset(EMAIL);
    const test::Reply unknown = SendReset("nobody@example.com");
    EXPECT_EQ(unknown.Status, 200);
    EXPECT_EQ(unknown.Text, known.Text);
    EXPECT_EQ(OutboxFiles().size(), 1u);

    const test::Reply malformed = SendReset("not an address");
    EXPECT_EQ(malformed.Status, 400);
    EXPECT_EQ(ErrorStatus(malformed), "INVALID_ARGUMENT");
}

TEST_P(PasswordResetTest, ACodeExpiresAfterThirtyMinutes) {
    SignedUp();
    const std::string early = RequestCode(EMAIL);
    Advance(30 * 60 - 1);
    EXPECT_EQ(ResetPassword(early, "password two").Status, 200) << "a code works until its last second";
    const std::string late = RequestCode(EMAIL);
    Advance(30 * 60);
    const test::Reply expired = ResetPassword(late, "password three");
    EXPECT_EQ(expired.Status, 400) << expired.Text;
    EXPECT_EQ(ErrorStatus(expired), "INVALID_ARGUMENT");
    EXPECT_EQ(SignIn(EMAIL, "password two").Status, 200);
}

TEST_P(PasswordResetTest, RequestsForOneAddressAndGuessedCodesAreLimited) {
    SignedUp();
    const int free = backend::AuthLimits{}.ResetMailPerAccount.FreeAttempts;
    for (int i = 0; i <= free; ++i) EXPECT_EQ(SendReset(EMAIL).Status, 200);
    const test::Reply flood = SendReset(EMAIL);
    EXPECT_EQ(flood.Status, 429);
    EXPECT_EQ(OutboxFiles().size(), static_cast<std::size_t>(free + 1));

    const int guesses = backend::AuthLimits{}.ResetUsePerAddress.FreeAttempts;
    for (int i = 0; i <= guesses; ++i) EXPECT_EQ(ResetPassword(std::string(64, 'a'), "whatever").Status, 400);
    EXPECT_EQ(ResetPassword(std::string(64, 'a'), "whatever").Status, 429);
}

BACKEND_ON_EVERY_STORAGE(PasswordResetTest);

}  // namespace
