/*
 * Runs the address book against real .vcf files in a temporary folder and checks that contacts are
 * found by identifier, directly and through CommonOperateWrapper. The book is one object shared by
 * the whole process, so the fixture points it at a fresh folder before a test and away from it
 * afterwards. Tests write their cards with put, then query, and call setFolder again where they
 * want a second reading from the start. The last test stands apart: it uses a NotificationCenter
 * of its own and checks who receives a post, and in what order.
 */
#include "AddressBook.h"
#include "CommonOperateWrapper.h"
#include "NotificationCenter.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A failed open ends only this helper, not the calling test, because ASSERT_TRUE returns from the
// function it stands in. The file is closed when f goes out of scope, so the bytes are written out
// before the next query.
void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class AddressBookTest : public testing::Test {
protected:
    void SetUp() override { AddressBook::shared().setFolder(dir.path()); }
    // Nothing creates "gone", so the shared book is left without cards before dir, destroyed after
    // TearDown, deletes its folder.
    void TearDown() override { AddressBook::shared().setFolder(dir.filePath("gone")); }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(AddressBookTest, ContactsAreLookedUpByTheirUIDInTheVcfFiles) {
    // u-2 lacks its END line, so the parser has to drop it at the next BEGIN and still accept u-3
    // behind it.
    put(dir.filePath("a.vcf"),
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:u-1\r\nFN:Ada Lovelace\r\nORG:Engines\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:u-2\r\nFN:Broken\r\n"  // never ended
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:u-3\r\nFN:Grace Hopper\r\nEND:VCARD\r\n");
    // The card itself is well formed; only the file's extension can keep u-9 out.
    put(dir.filePath("notes.txt"),
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:u-9\r\nFN:Not a card file\r\nEND:VCARD\r\n");

    // Only the identifier is filled in, so a full name in the result must come from the files.
    VCardContact record;
    record.identifier = "u-3";
    std::optional<VCardContact> found = CommonOperateWrapper::convertContactFromRecord(record);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->fullName, "Grace Hopper");
    EXPECT_EQ(CommonOperateWrapper::convertContactToRecord(record)->fullName, "Grace Hopper");
    EXPECT_EQ(AddressBook::shared().contact("u-1")->organizationName, "Engines");
    EXPECT_FALSE(AddressBook::shared().contact("u-9"));
    EXPECT_FALSE(CommonOperateWrapper::convertContactFromRecord(VCardContact{}));

    // A card added later is found without a restart.
    put(dir.filePath("b.vcf"), "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:u-4\r\nFN:Alan Turing\r\nEND:VCARD\r\n");
    // The folder was already read above and setFolder is not called again, so this lookup must
    // notice the new file itself.
    EXPECT_EQ(AddressBook::shared().contact("u-4")->fullName, "Alan Turing");
    // The three are u-1, u-3 and u-4.
    EXPECT_EQ(AddressBook::shared().contacts().size(), 3u);
}

TEST_F(AddressBookTest, CardsWithoutAUidGetAStableIdentifierOfTheirOwn) {
    put(dir.filePath("c.vcf"),
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ada Lovelace\r\nN:Lovelace;Ada;;;\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ada Lovelace\r\nN:Lovelace;Ada;;;\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:u-7\r\nFN:Grace Hopper\r\nEND:VCARD\r\n");
    // This is a copy, so the identifiers remain available for comparison after the book is read
    // anew.
    const std::vector<VCardContact> cards = AddressBook::shared().contacts();
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_FALSE(cards[0].identifier.empty());
    // Two equal cards are still two contacts; a card's own UID stays.
    EXPECT_NE(cards[0].identifier, cards[1].identifier);
    EXPECT_EQ(cards[2].identifier, "u-7");
    // Looking up the second twin shows that its made-up identifier leads back to a card. The
    // assertion guards the dereference that follows.
    ASSERT_TRUE(AddressBook::shared().contact(cards[1].identifier));
    EXPECT_EQ(AddressBook::shared().contact(cards[1].identifier)->fullName, "Ada Lovelace");
    VCardContact record;
    record.identifier = cards[0].identifier;
    EXPECT_TRUE(CommonOperateWrapper::convertContactFromRecord(record));

    // Read again from scratch, the same card has the same identifier.
    AddressBook::shared().setFolder(dir.path());
    EXPECT_EQ(AddressBook::shared().contacts()[0].identifier, cards[0].identifier);
}

TEST_F(AddressBookTest, ACardWhoseUidAnEarlierCardHoldsIsStillTheOnePicked) {
    // An updated export imported beside the old one: both hold the same UID.
    put(dir.filePath("people.vcf"),
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:u-1\r\nFN:Ada Lovelace\r\nTEL:+44 1\r\nEND:VCARD\r\n");
    put(dir.filePath("people-2.vcf"),
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:u-1\r\nFN:Ada King\r\nTEL:+44 2\r\nEND:VCARD\r\n");
    // The test does not depend on which of the two files is read first; it asks only that the
    // first card holds u-1 and the other gets something else.
    const std::vector<VCardContact> cards = AddressBook::shared().contacts();
    ASSERT_EQ(cards.size(), 2u);
    // The card read first keeps its UID; each card picked is that card.
    EXPECT_EQ(cards[0].identifier, "u-1");
    EXPECT_NE(cards[1].identifier, cards[0].identifier);
    // With names and phone numbers differing, a lookup that went by the UID in the file would
    // return the first card for both and fail on the second pass.
    for (const VCardContact& card : cards) {
        const std::optional<VCardContact> picked = CommonOperateWrapper::convertContactFromRecord(card);
        ASSERT_TRUE(picked);
        EXPECT_EQ(picked->fullName, card.fullName);
        EXPECT_EQ(picked->phoneNumbers.at(0).value, card.phoneNumbers.at(0).value);
    }
    EXPECT_NE(cards[0].fullName, cards[1].fullName);
    // The same card keeps the same identifier at the next reading.
    AddressBook::shared().setFolder(dir.path());
    EXPECT_EQ(AddressBook::shared().contacts()[1].identifier, cards[1].identifier);
}

TEST(NotificationCenter, PostsReachMatchingObserversAtOnce) {
    NotificationCenter center;
    // Senders are told apart by address, so the two equal values do not matter.
    const char senderA = 0, senderB = 0;
    QStringList seen;
    NotificationCenter::Token any = center.addObserver(
        "changed", [&](const Notification& n) { seen << "any:" + n.userInfo.value("v").toString(); });
    ScopedObserver onlyA(
        "changed", &senderA, [&](const Notification&) { seen << "A"; }, center);
    // An observer that removes another one mid-post: the removed one is not called.
    NotificationCenter::Token last = 0;
    // The lambda captures last by reference and so sees the token assigned on the next statement.
    // It is registered before its victim, so that it runs first during the post.
    center.addObserver("changed", [&](const Notification&) { center.removeObserver(last); });
    last = center.addObserver("changed", [&](const Notification&) { seen << "last"; });

    // The first post yields "any:1" and "A", and drops the last observer before its turn. The
    // second has another sender and yields only "any:2", while removing the same token again
    // changes nothing. No observer listens to "other".
    center.post("changed", &senderA, {{"v", 1}});
    center.post("changed", &senderB, {{"v", 2}});
    center.post("other", &senderA);
    EXPECT_EQ(seen, (QStringList{"any:1", "A", "any:2"}));

    // The removing observer is still registered and runs on the next post, but it adds nothing to
    // seen.
    center.removeObserver(any);
    onlyA.reset();
    seen.clear();
    center.post("changed", &senderA);
    EXPECT_TRUE(seen.isEmpty());
}
