/*
 * Checks the purchase save file from the owned list down to its bytes and back. Saving turns
 * PurchaseManager's list into a JSON object, wraps that text in a binary string stream and writes
 * "gamesave.save"; loading undoes the steps and merges the ids into the list. The expected bytes
 * are built here by hand, independently of the encoder, so a matching mistake in encoder and
 * decoder would still show. A file that fails at any step must change neither the owned list nor
 * itself.
 */
#include "game/persistence/SaveManager.h"

#include "PersistenceFixture.h"
#include "game/persistence/BinaryStringStream.h"

using game::PurchaseManager;
using game::SaveManager;

namespace {

using Bytes = std::vector<uint8_t>;

void Append(Bytes& out, std::initializer_list<int> bytes) {
    for (int b : bytes)
        out.push_back(static_cast<uint8_t>(b));
}

// The stream laid out field by field, with the length prefix given as raw bytes.
Bytes Stream(const std::string& text, std::initializer_list<int> lengthBytes) {
    // Integers are four bytes with the lowest byte first. The fields before the length take 1 + 4
    // * 4 + 1 + 4 = 22 bytes, so the length starts at offset 22. The damaged-file test patches
    // bytes by these offsets and has to follow any change made here.
    Bytes out;
    Append(out, {0x00});                   // stream header record
    Append(out, {0x01, 0x00, 0x00, 0x00}); // root object id 1
    Append(out, {0xFF, 0xFF, 0xFF, 0xFF}); // header id -1
    Append(out, {0x01, 0x00, 0x00, 0x00}); // major version 1
    Append(out, {0x00, 0x00, 0x00, 0x00}); // minor version 0
    Append(out, {0x06});                   // string object record
    Append(out, {0x01, 0x00, 0x00, 0x00}); // object id 1
    Append(out, lengthBytes);
    out.insert(out.end(), text.begin(), text.end());
    Append(out, {0x0B}); // end of stream
    return out;
}

} // namespace

using SaveManagerTest = PersistenceTest;

TEST_F(SaveManagerTest, FileForTwoPurchasesMatchesTheStreamLayoutByteForByte) {
    PurchaseManager::AddPurchase("a");
    PurchaseManager::AddPurchase("b");
    ASSERT_TRUE(SaveManager::SaveGamePurchases());

    const std::string json = R"({"purchases":["a","b"]})"; // 23 bytes
    EXPECT_EQ(ReadBytes(Folder() / "gamesave.save"), Stream(json, {23}));
}

TEST_F(SaveManagerTest, LengthPrefixUsesSevenBitGroups) {
    struct Case {
        std::size_t length;
        std::initializer_list<int> prefix;
    };
    // Each byte carries seven bits, lowest group first, and its top bit says that another byte
    // follows. For 300 the low seven bits are 44, or 0x2C, which becomes 0xAC with the top bit
    // set, and the remaining 2 gives 0x02. The lengths sit on both sides of the steps from one
    // byte to two (0x7F, 0x80) and from two to three (0x3FFF, 0x4000).
    for (const Case& c :
         {Case{0, {0x00}}, Case{0x7F, {0x7F}}, Case{0x80, {0x80, 0x01}}, Case{300, {0xAC, 0x02}},
          Case{0x3FFF, {0xFF, 0x7F}}, Case{0x4000, {0x80, 0x80, 0x01}}}) {
        const std::string text(c.length, 'x');
        const Bytes expected = Stream(text, c.prefix);
        EXPECT_EQ(game::BinaryStringStream::Encode(text), expected) << c.length;
        std::string decoded, error;
        // Decoding starts from the hand-built bytes, not from the encoder's output.
        EXPECT_TRUE(game::BinaryStringStream::Decode(expected, decoded, error)) << error;
        EXPECT_EQ(decoded, text);
    }
}

TEST_F(SaveManagerTest, SavedListLoadsBackAfterARestart) {
    EXPECT_FALSE(SaveManager::LoadGamePurchases()) << "no file yet";
    EXPECT_TRUE(PurchaseManager::GetPurchaseList().empty());

    // The id of 200 characters pushes the JSON text past 127 bytes, so this round trip needs a
    // length prefix of more than one byte. The quotes in another id need escaping in the JSON.
    const std::vector<std::string> ids{"ar_ranger", "skin_0_2", "Шлем \"1\"", std::string(200, 'z')};
    for (const auto& id : ids)
        PurchaseManager::AddPurchase(id);
    ASSERT_TRUE(SaveManager::SaveGamePurchases());

    // The owned list is static and would still hold the ids, so without this the load could do
    // nothing and pass.
    PurchaseManager::Clear(); // a new process
    EXPECT_TRUE(SaveManager::LoadGamePurchases());
    EXPECT_EQ(PurchaseManager::GetPurchaseList(), ids);
}

TEST_F(SaveManagerTest, LoadingMergesInsteadOfAppending) {
    WriteBytes(Folder() / "gamesave.save", Stream(R"({"purchases":["a","b","a"]})", {27}));
    PurchaseManager::AddPurchase("b");
    PurchaseManager::AddPurchase("c");

    EXPECT_TRUE(SaveManager::LoadGamePurchases());
    EXPECT_TRUE(SaveManager::LoadGamePurchases()); // the next lobby start
    // Owned ids keep their places. From the file's a, b, a the first "a" is appended, "b" is
    // already there and the second "a" is now a duplicate, giving b, c, a. The second load adds
    // nothing.
    EXPECT_EQ(PurchaseManager::GetPurchaseList(), (std::vector<std::string>{"b", "c", "a"}));

    ASSERT_TRUE(SaveManager::SaveGamePurchases());
    Bytes expected = Stream(R"({"purchases":["b","c","a"]})", {27});
    EXPECT_EQ(ReadBytes(Folder() / "gamesave.save"), expected) << "the file holds each id once";
}

TEST_F(SaveManagerTest, DamagedFilesAreLoggedAndLeftUntouched) {
    // Each variant below starts from a valid stream and changes one thing. Offset 0 is the header
    // record, 5 the header id, 9 the major version, 17 the string record and 18 its object id.
    // Cutting to 10 bytes ends the file one byte into the major version.
    const std::string good = R"({"purchases":["a"]})"; // 19 bytes
    Bytes wrongHeader = Stream(good, {19});
    wrongHeader[0] = 0x01;
    Bytes wrongHeaderId = Stream(good, {19});
    wrongHeaderId[5] = 0x00;
    Bytes wrongVersion = Stream(good, {19});
    wrongVersion[9] = 0x02;
    Bytes notAString = Stream(good, {19});
    notAString[17] = 0x07;
    Bytes otherObject = Stream(good, {19});
    otherObject[18] = 0x02;
    Bytes noEnd = Stream(good, {19});
    noEnd.pop_back();
    Bytes wrongEnd = Stream(good, {19});
    wrongEnd.back() = 0x0C;
    Bytes trailing = Stream(good, {19});
    trailing.push_back(0x00);
    Bytes cut = Stream(good, {19});
    cut.resize(10);

    // The length cases claim more than the file holds or don't form a valid 32-bit length: 0xFF
    // four times and then 0x07 makes 2147483647, while a last byte of 0x7F needs 35 bits. The JSON
    // cases carry correct lengths, so the stream layer accepts them and the text itself has to be
    // refused.
    const struct {
        const char* what;
        Bytes bytes;
    } corpus[] = {
        {"empty file", {}},
        {"wrong header record", wrongHeader},
        {"header id not -1", wrongHeaderId},
        {"other version", wrongVersion},
        {"root not a string", notAString},
        {"string is not the root", otherObject},
        {"cut inside the header", cut},
        {"length beyond the file", Stream(good, {100})},
        {"length of 2 GiB", Stream(good, {0xFF, 0xFF, 0xFF, 0xFF, 0x07})},
        {"length over 32 bits", Stream(good, {0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
        {"length never ends", Stream(good, {0x80, 0x80, 0x80, 0x80, 0x80, 0x80})},
        {"missing end record", noEnd},
        {"wrong end record", wrongEnd},
        {"bytes after the end", trailing},
        {"text is not JSON", Stream("{purchases", {10})},
        {"JSON is not an object", Stream("[\"a\"]", {5})},
        {"no purchases member", Stream(R"({"bought":["a"]})", {16})},
        {"purchases not a list", Stream(R"({"purchases":"a"})", {17})},
        {"an id is not a string", Stream(R"({"purchases":["a",1]})", {21})},
        {"text not UTF-8", Stream("{\"purchases\":[\"\xff\"]}", {19})},
    };
    const auto file = Folder() / "gamesave.save";
    for (const auto& c : corpus) {
        PurchaseManager::Clear();
        // An id owned beforehand shows that a failed load neither clears the list nor adds to it.
        // For ["a",1] even the valid "a" must stay out, so ids are merged only after all of them
        // have been checked.
        PurchaseManager::AddPurchase("owned");
        WriteBytes(file, c.bytes);
        EXPECT_FALSE(SaveManager::LoadGamePurchases()) << c.what;
        EXPECT_EQ(PurchaseManager::GetPurchaseList(), std::vector<std::string>{"owned"}) << c.what;
        EXPECT_EQ(ReadBytes(file), c.bytes) << c.what << ": the file is left as it was";
    }
}

TEST_F(SaveManagerTest, OversizedFileIsNotRead) {
    const auto file = Folder() / "gamesave.save";
    WriteBytes(file, Stream(R"({"purchases":["a"]})", {19}));
    // The size is taken from kMaxFileBytes, so the test follows the limit when it changes. Growing
    // the file this way fills the added part with zero bytes.
    std::filesystem::resize_file(file, SaveManager::kMaxFileBytes + 1);
    EXPECT_FALSE(SaveManager::LoadGamePurchases());
    EXPECT_TRUE(PurchaseManager::GetPurchaseList().empty());
    EXPECT_EQ(std::filesystem::file_size(file), SaveManager::kMaxFileBytes + 1);
}

TEST_F(SaveManagerTest, DeleteRemovesTheFileAndToleratesItsAbsence) {
    PurchaseManager::AddPurchase("a");
    ASSERT_TRUE(SaveManager::SaveGamePurchases());
    SaveManager::DeleteGamePurchases();
    EXPECT_FALSE(std::filesystem::exists(Folder() / "gamesave.save"));
    // The file is already gone, and a second delete has to pass quietly.
    SaveManager::DeleteGamePurchases();
    PurchaseManager::Clear();
    EXPECT_FALSE(SaveManager::LoadGamePurchases());
    EXPECT_TRUE(PurchaseManager::GetPurchaseList().empty());
}

TEST_F(SaveManagerTest, OwnedListRefusesDuplicatesAndEmptyIds) {
    EXPECT_TRUE(PurchaseManager::AddPurchase("a"));
    EXPECT_FALSE(PurchaseManager::AddPurchase("a"));
    EXPECT_FALSE(PurchaseManager::AddPurchase(""));
    // SetPurchaseList merges into the existing list: "a" keeps its first place, "b" is added once
    // and the empty id is dropped. A plain replacement would have put "b" first.
    PurchaseManager::SetPurchaseList({"b", "a", "b", ""});
    EXPECT_EQ(PurchaseManager::GetPurchaseList(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(PurchaseManager::IsPurchased("b"));
    EXPECT_FALSE(PurchaseManager::IsPurchased("c"));
}
