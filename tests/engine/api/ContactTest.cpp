// Contacts from vCard files, the attributes a label shows of them, their
// postal layouts, and the address-book link of a document.
#include "ApiTestSupport.h"
#include "Contacts/VCardReader.h"
#include "NCWContactManager.h"
#include "NCWContactType.h"
#include "NCWPostalDataExtractor.h"
#include "Object/NCWBarcode.h"
#include "barcode/object/BcdObj.h"

#include <json/json.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

using api_test::ApiTest;
using document_test::Shell;
using document_test::TempFolder;

namespace {

// Reads vCard text into contacts, then follows those contacts into the strings that labels and
// linked documents show. For the card files the expected values come from Python and iconv run
// through a shell, so the reader is held against independent decoders; smaller cases carry their
// expected values inline. The formatting tests depend on the LANGUAGE environment variable, which
// the whole process shares, so they change it through a scoped guard. The manager tests work on a
// document with two texts and check that attribute ids, merge fields, text content and the
// document's field list stay in step, also across saving and reopening.
const std::string kCards = std::string(NUVEX_TEST_SOURCE_DIR) + "/contacts/";

// Sets the user's language for one test and puts the old one back.
class Language {
public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may not keep its text once the variable changes.
    explicit Language(const char* value) {
        if (const char* was = std::getenv("LANGUAGE")) old_ = was;
        setenv("LANGUAGE", value, 1);
    }
    // A variable that was not set is removed again instead of being left as an empty string, which
    // other code could tell from an unset one.
    ~Language() {
        if (old_)
            setenv("LANGUAGE", old_->c_str(), 1);
        else
            unsetenv("LANGUAGE");
    }

private:
    // Holds no value if LANGUAGE was unset at construction; an empty string in it means the
    // variable was set but empty.
    std::optional<std::string> old_;
};

// Writes two lower-case digits per byte, high half first, so 0x0A becomes "0a". Empty input gives
// "", which matches a card without a picture.
std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Iterating a null Json::Value yields nothing, so a property the oracle leaves out compares as an
// empty list.
std::vector<std::string> Strings(const Json::Value& list) {
    std::vector<std::string> out;
    for (const auto& v : list) out.push_back(v.asString());
    return out;
}

// Keeps the values in card order and drops their labels, which have a test of their own. T must
// convert to std::string, so postal addresses are compared part by part instead.
template <class T>
std::vector<std::string> Values(const std::vector<VCardLabeledValue<T>>& list) {
    std::vector<std::string> out;
    for (const auto& v : list) out.push_back(v.value);
    return out;
}

TEST(VCardReaderTest, ReadsVersionThreeAndFourAsVobjectDoes) {
    for (const char* file : {"cards30.vcf", "cards40.vcf"}) {
        SCOPED_TRACE(file);
        // The script prints the card fields as JSON. If that does not parse, the raw output is
        // shown with the failure, which also brings up an error from Python itself.
        const std::string oracle = Shell("/usr/bin/python3 '" + kCards + "vcard_fields.py' '" + kCards + file + "'");
        Json::Value expected;
        std::istringstream in(oracle);
        ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &expected, nullptr)) << oracle;
        const auto result = VCardReader::readFile(kCards + file);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->skipped, 0u);
        // The counts must agree before the loop, because it uses one index for both lists.
        ASSERT_EQ(result->contacts.size(), expected.size());
        for (Json::ArrayIndex i = 0; i < expected.size(); ++i) {
            const VCardContact& c = result->contacts[i];
            const Json::Value& e = expected[i];
            EXPECT_EQ(c.fullName, e["fn"].asString());
            // The name parts are compared only where the oracle has some; empty() is true for null
            // as well as for an empty array.
            if (!e["n"].empty()) {
                EXPECT_EQ((std::vector<std::string>{c.familyName, c.givenName, c.middleName, c.namePrefix,
                                                    c.nameSuffix}),
                          Strings(e["n"]));
            }
            // A const Json::Value answers null for a missing index, and null reads as "". A card
            // without an organization or department must therefore leave these names empty.
            EXPECT_EQ(c.organizationName, e["org"][0].asString());
            EXPECT_EQ(c.departmentName, e["org"][1].asString());
            EXPECT_EQ(c.jobTitle, e["title"].asString());
            EXPECT_EQ(Values(c.phoneNumbers), Strings(e["tel"]));
            EXPECT_EQ(Values(c.emailAddresses), Strings(e["email"]));
            EXPECT_EQ(Values(c.urlAddresses), Strings(e["url"]));
            ASSERT_EQ(c.postalAddresses.size(), e["adr"].size());
            for (Json::ArrayIndex k = 0; k < e["adr"].size(); ++k) {
                const VCardPostalAddress& a = c.postalAddresses[k].value;
                EXPECT_EQ((std::vector<std::string>{a.street, a.city, a.state, a.postalCode, a.country}),
                          Strings(e["adr"][k]));
            }
            // The picture travels through the JSON as hex text, since raw bytes are not valid
            // there.
            EXPECT_EQ(Hex(c.imageData), e["photo"].asString());
            EXPECT_EQ(c.identifier, e["uid"].asString());
            EXPECT_EQ(c.categories, Strings(e["categories"]));
        }
    }
}

TEST(VCardReaderTest, LabelsFollowTheTypeLists) {
    const auto three = VCardReader::readFile(kCards + "cards30.vcf");
    const auto four = VCardReader::readFile(kCards + "cards40.vcf");
    // Both results are dereferenced below, so the test has to stop here if either file could not
    // be read.
    ASSERT_TRUE(three && four);
    const VCardContact& ada = three->contacts.at(0);
    ASSERT_EQ(ada.phoneNumbers.size(), 3u);
    EXPECT_EQ(ada.phoneNumbers[0].label, VCardLabel::Mobile);
    EXPECT_EQ(ada.phoneNumbers[1].label, VCardLabel::HomeFax);
    EXPECT_EQ(ada.phoneNumbers[2].label, "Lab");  // the item's own label
    EXPECT_EQ(ada.postalAddresses.at(0).label, VCardLabel::Home);
    EXPECT_EQ(three->contacts.at(1).phoneNumbers.at(0).label, VCardLabel::WorkFax);
    EXPECT_EQ(four->contacts.at(0).phoneNumbers.at(1).label, VCardLabel::HomeFax);

    // Phone and fax numbers share one list, and the label decides which type returns which: the
    // home fax must not come back for Phone, nor the mobile for Fax.
    EXPECT_EQ(NCWContactType(NCWContactType::Phone).getContactString(ada), "+44 20 7946 0001");
    EXPECT_EQ(NCWContactType(NCWContactType::Fax).getContactString(ada), "+44 20 7946 0002");
    EXPECT_EQ(NCWContactType(NCWContactType::Mail).getContactString(ada), "ada@example.org");
    // A bare semicolon in ORG separates the organization from its department, so this name comes
    // out whole only if an escaped semicolon is kept as text.
    EXPECT_EQ(NCWContactType(NCWContactType::Company).getContactString(ada), "Analytical Engines; Ltd");
    EXPECT_EQ(NCWContactType(NCWContactType::Image).getContactString(ada), "");
    // The picture given by URL is never fetched.
    EXPECT_TRUE(four->contacts.at(1).imageData.empty());
}

TEST(VCardReaderTest, QuotedPrintableShiftJisReadsAsIconvDecodesIt) {
    // The oracle: the card's own bytes, quoted-printable undone by Python and
    // the character set by iconv.
    auto decoded = [](const std::string& property) {
        // Soft breaks are removed first so that a folded property is a single line. The first line
        // starting with the given prefix is then taken and everything after its first colon
        // decoded. The prefix includes the semicolon: "N;" finds N with parameters but not a
        // longer name that begins with N.
        return Shell("/usr/bin/python3 -c \"import sys, quopri; t = open(sys.argv[1], 'rb').read().replace(b'=\\r\\n', b''); "
                     "line = [l for l in t.split(b'\\r\\n') if l.startswith(sys.argv[2].encode())][0]; "
                     "sys.stdout.buffer.write(quopri.decodestring(line.split(b':', 1)[1]))\" '" +
                     kCards + "card21-sjis.vcf' '" + property + "' | iconv -f SHIFT_JIS -t UTF-8");
    };
    // Starts with one empty part and keeps empty parts between separators: "a;;b" gives three
    // parts and "" gives one. Address positions depend on this.
    const auto split = [](const std::string& s) {
        std::vector<std::string> out(1);
        for (char c : s)
            if (c == ';') out.emplace_back();
            else out.back() += c;
        return out;
    };
    const auto name = split(decoded("N;")), address = split(decoded("ADR;"));
    const std::string org = decoded("ORG;");
    // The parts are used by index below; an address has seven of them even when some are empty.
    ASSERT_GE(name.size(), 2u);
    ASSERT_EQ(address.size(), 7u);

    const auto result = VCardReader::readFile(kCards + "card21-sjis.vcf");
    ASSERT_TRUE(result);
    // A card with a broken escape and one that never ends are skipped whole.
    EXPECT_EQ(result->skipped, 2u);
    ASSERT_EQ(result->contacts.size(), 1u);
    const VCardContact& c = result->contacts[0];
    EXPECT_EQ(c.familyName, name[0]);
    EXPECT_EQ(c.givenName, name[1]);
    EXPECT_EQ(c.organizationName, org);
    const VCardPostalAddress& a = c.postalAddresses.at(0).value;
    // The first two of the seven address parts, post office box and extended address, are not
    // compared, so the street is at index 2.
    EXPECT_EQ((std::vector<std::string>{a.street, a.city, a.state, a.postalCode, a.country}),
              (std::vector<std::string>{address[2], address[3], address[4], address[5], address[6]}));
    EXPECT_EQ(c.phoneNumbers.at(0).label, VCardLabel::Mobile);
    EXPECT_EQ(c.phoneNumbers.at(1).label, VCardLabel::HomeFax);
}

// Soft breaks as mail and phones write them: padding after the break, and
// a break left at the value's end, lose no card.
TEST(VCardReaderTest, QuotedPrintableSoftBreaksKeepTheirCard) {
    // Ends right after the colon. Each case supplies the value with its own line end, so the next
    // line is END:VCARD.
    const std::string begin = "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:";
    // Shows whether the card before it ended in the right place. If a soft break at the value's
    // end pulled END:VCARD into the name, the first card would run on into this one.
    const std::string next = "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Next\r\nEND:VCARD\r\n";
    // The bytes C3 B6 are one letter in UTF-8, so the expected U+00F6 needs the quoted-printable
    // undone before the character set is applied.
    const struct {
        std::string value, family, given;
    } cases[] = {
        {"Sm=C3=B6rg=\r\nensen;Ann\r\n", "Sm\u00F6rgensen", "Ann"},
        {"Sm=C3=B6rg=  \r\nensen;Ann\r\n", "Sm\u00F6rgensen", "Ann"},
        {"Sm=C3=B6rg=\t\r\nensen;Ann\r\n", "Sm\u00F6rgensen", "Ann"},
        {"Smith;Ann=\r\n", "Smith", "Ann"},
        {"Smith;Ann= \r\n", "Smith", "Ann"},
        // A value's own spaces, before no break, stay.
        {"Smith;Ann \r\n", "Smith", "Ann "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto result = VCardReader::read(begin + c.value + "END:VCARD\r\n" + next);
        EXPECT_EQ(result.skipped, 0u);
        ASSERT_EQ(result.contacts.size(), 2u);
        EXPECT_EQ(result.contacts[0].familyName, c.family);
        EXPECT_EQ(result.contacts[0].givenName, c.given);
        EXPECT_EQ(result.contacts[1].fullName, "Next");
    }
}

// Cards of desktop mail programs name no character set and carry their
// system's single-byte text; read as UTF-8 each accented letter would be lost.
TEST(VCardReaderTest, EightBitTextWithoutACharacterSetReadsAsIconvDecodesWindows1252) {
    TempFolder tmp;
    // The literal is split after \xDF because a hex escape takes every hex digit that follows, and
    // the "e" of the street name would become part of it. Byte 0x80 tells Windows-1252, where it
    // is the euro sign, from Latin-1, where it is a control character.
    const std::string latin =
        "J\xFCrgen M\xFCller;Caf\xE9 \x80;Stra\xDF"
        "e 1";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // iconv reads it.
    std::ofstream(tmp / "latin.txt", std::ios::binary) << latin;
    const std::string expected = Shell("iconv -f WINDOWS-1252 -t UTF-8 '" + (tmp / "latin.txt") + "'");
    // Checks the oracle itself first, so that an iconv with another idea of the character set is
    // not blamed on the reader.
    ASSERT_EQ(expected, "J\u00FCrgen M\u00FCller;Caf\u00E9 \u20AC;Stra\u00DFe 1");
    // Returns the n-th piece between semicolons, counted from 0. For the last piece find gives
    // npos, and substr then runs to the end: part(2) is the street.
    const auto part = [&](int n) {
        size_t from = 0;
        for (int i = 0; i < n; ++i) from = expected.find(';', from) + 1;
        return expected.substr(from, expected.find(';', from) - from);
    };

    // The street arrives as =DF, so its byte appears only after quoted-printable decoding and must
    // still go through the same character set fallback as the plain bytes. Its address stops after
    // three parts, which has to be accepted.
    const auto result = VCardReader::read(
        "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:J\xFCrgen M\xFCller\r\nORG:Caf\xE9 \x80\r\n"
        "ADR;HOME;ENCODING=QUOTED-PRINTABLE:;;Stra=DFe 1\r\nEND:VCARD\r\n"
        // Text that is UTF-8 stays as it is.
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:J\xC3\xBCrgen\r\nEND:VCARD\r\n");
    EXPECT_EQ(result.skipped, 0u);
    ASSERT_EQ(result.contacts.size(), 2u);
    EXPECT_EQ(result.contacts[0].fullName, part(0));
    EXPECT_EQ(result.contacts[0].organizationName, part(1));
    EXPECT_EQ(result.contacts[0].postalAddresses.at(0).value.street, part(2));
    EXPECT_EQ(result.contacts[1].fullName, "J\u00FCrgen");
}

TEST(VCardReaderTest, BrokenAndOversizedCardsAreSkippedWhole) {
    // Placed after most of the broken cards to show that reading picks up again at the next BEGIN.
    const std::string good = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Good\r\nEND:VCARD\r\n";
    // In order, the cases are an unknown version, a line without a colon, invalid base64, an
    // unknown character set, a quote that never closes, a picture over the limit, a card cut off
    // before its END, and empty input, which counts as neither read nor skipped.
    struct Case {
        std::string text;
        size_t contacts, skipped;
    } cases[] = {
        {good + "BEGIN:VCARD\r\nVERSION:9.9\r\nFN:x\r\nEND:VCARD\r\n" + good, 2, 1},
        {"BEGIN:VCARD\r\nVERSION:3.0\r\nFN x\r\nEND:VCARD\r\n" + good, 1, 1},
        {"BEGIN:VCARD\r\nVERSION:3.0\r\nPHOTO;ENCODING=b:@@@\r\nEND:VCARD\r\n", 0, 1},
        {"BEGIN:VCARD\r\nVERSION:3.0\r\nN;CHARSET=NO-SUCH-SET:x\r\nEND:VCARD\r\n", 0, 1},
        {"BEGIN:VCARD\r\nVERSION:3.0\r\nTEL;TYPE=\"cell:1\r\nEND:VCARD\r\n", 0, 1},
        {"BEGIN:VCARD\r\nVERSION:3.0\r\nPHOTO;ENCODING=b:" + std::string(4000, 'A') + "\r\nEND:VCARD\r\n" + good, 1, 1},
        {"BEGIN:VCARD\r\nVERSION:3.0\r\nFN:cut", 0, 1},
        {"", 0, 0},
    };
    VCardReader::Limits limits;
    // Base64 turns 4 characters into 3 bytes, so the 4000 letters of the picture case decode to
    // 3000 bytes, over this limit.
    limits.maxImageBytes = 1000;
    for (const Case& c : cases) {
        // Only the start of the text is traced, as the picture case is thousands of characters
        // long.
        SCOPED_TRACE(c.text.substr(0, 60));
        const auto result = VCardReader::read(c.text, limits);
        EXPECT_EQ(result.contacts.size(), c.contacts);
        EXPECT_EQ(result.skipped, c.skipped);
    }
    // Going over the file limit differs from a bad card: there is no result at all, not a result
    // with a skipped count.
    limits.maxFileBytes = 10;
    EXPECT_FALSE(VCardReader::readFile(kCards + "cards30.vcf", limits));
}

TEST(ContactTypeTest, TableAndLookups) {
    // The lookup goes by the table's name, "Photo", not by the enumerator Image. A numeric string
    // is read as an id, as "37" shows below.
    EXPECT_EQ(NCWContactType::init("Photo"), NCWContactType::Image);
    EXPECT_FALSE(NCWContactType::init("Image"));
    EXPECT_FALSE(NCWContactType::init("0"));
    EXPECT_EQ(NCWContactType::init("37"), NCWContactType::URL);
    EXPECT_EQ(NCWContactType(NCWContactType::Image).getCoreAttributeId(), 0);
    // 0 is Image's own id but also what an unlinked object carries, so looking it up must not
    // yield a type.
    EXPECT_FALSE(NCWContactType::initId(0));
    EXPECT_EQ(NCWContactType::initId(13), NCWContactType::Fax);
    // The ids have gaps: 36 is refused while 37 is valid, so a plain range check would not do.
    for (int64_t id : {0, 5, 15, 36}) EXPECT_FALSE(NCWContactType::isContactAttributeId(id)) << id;
    EXPECT_TRUE(NCWContactType::isContactAttributeId(37));
    EXPECT_EQ(std::string(NCWContactType(NCWContactType::PostCode).data().databaseID), "PostCode");
    EXPECT_EQ(NCWContactType::values().size(), 11u);

    VCardContact c;
    c.phoneNumbers = {{"", "111"}, {VCardLabel::WorkFax, "222"}};
    EXPECT_EQ(NCWContactType(NCWContactType::Phone).getContactString(c), "111");  // no label: a phone
    // With only a fax number left, Phone must give an empty string and not fall back to the fax.
    c.phoneNumbers = {{VCardLabel::HomeFax, "333"}};
    EXPECT_EQ(NCWContactType(NCWContactType::Phone).getContactString(c), "");
    EXPECT_EQ(NCWContactType(NCWContactType::Fax).getContactString(c), "333");
    EXPECT_EQ(NCWContactType(NCWContactType::Name).getContactString(c), "");
    c.givenName = "Taro";
    c.familyName = "Yamada";
    {
        // The inner block ends this guard, so the variable is put back before the Japanese one
        // begins.
        Language en("en_US");
        EXPECT_EQ(NCWContactType(NCWContactType::Name).getContactString(c), "Taro Yamada");
    }
    Language ja("ja_JP");
    // fullName is still empty, so the name is built from its parts, and Japanese puts the family
    // name first.
    EXPECT_EQ(NCWContactType(NCWContactType::Name).getContactString(c), "Yamada Taro");
}

// Adds a second, filled address behind the given one. Any of its text in a result would mean that
// the wrong address was used, even when the first one is nearly empty.
VCardContact WithAddress(VCardPostalAddress a) {
    VCardContact c;
    c.postalAddresses.push_back({VCardLabel::Home, std::move(a)});
    c.postalAddresses.push_back({VCardLabel::Work, {"Other St", "Elsewhere", "", "9999999", ""}});
    return c;
}

TEST(PostalDataExtractorTest, LayoutsFollowTheLanguage) {
    const VCardContact full = WithAddress({"Street", "City", "State", "1000001", "Country"});
    struct Case {
        // The postal code is an attribute of its own and stays out of the address text. Spaces
        // count in these strings, including the leading one in the zh_CN and ko_KR rows.
        const char* language;
        std::string address;
        std::string postCode;
    } cases[] = {
        {"en_US", "Street\r\nCity, State", "1000001"},
        {"en_NZ", "Street\r\nCity, State", "1000001"},
        {"en_AU", "Street City State", "1000001"},
        {"ja_JP", "StateCityStreet", "\u3012100-0001"},
        {"zh_CN", " StateCity Street", "1000001"},
        {"ko_KR", " State City Street", "1000001"},
        {"de_DE", "Street City State", "1000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Language lang(c.language);
        EXPECT_EQ(NCWContactType(NCWContactType::Address).getContactString(full), c.address);
        EXPECT_EQ(NCWContactType(NCWContactType::PostCode).getContactString(full), c.postCode);
    }
    Language en("en_US");
    // With street and state empty, the US layout keeps its line break but drops the comma that
    // would have stood before the state.
    EXPECT_EQ(NCWContactType(NCWContactType::Address).getContactString(WithAddress({"", "City", "", "", ""})),
              "\r\nCity");
    // Without any address the result is empty, with no line break or space left over from the
    // layout.
    EXPECT_EQ(NCWContactType(NCWContactType::Address).getContactString(VCardContact{}), "");
    // This guard overlaps the English one. They end in reverse order, so en_US comes back first
    // and then the value from before the test.
    Language ko("ko_KR");
    EXPECT_EQ(NCWContactType(NCWContactType::Address).getContactString(WithAddress({"Street", "", "", "", ""})),
              " Street");
}

TEST(PostalDataExtractorTest, TraditionalChineseCityIsFollowedByASpace) {
    Language hant("zh_TW");
    // The space is written even though no street comes after it.
    EXPECT_EQ(NCWContactType(NCWContactType::Address).getContactString(WithAddress({"", "City", "", "", ""})),
              "City ");
}

TEST(PostalDataExtractorTest, JapanesePostCodes) {
    // An empty contact is enough here, because the codes are passed in as arguments.
    const NCWPostalDataExtractor x{VCardContact{}};
    const std::string mark = "\u3012";
    // Seven digits, with or without mark and hyphen, become the mark plus 123-4567. After a mark,
    // fewer digits are split behind the third if more follow: 12345 gives 123-45, while 123 and 12
    // stay. Without a mark any other text passes unchanged with a line break added, and that
    // includes seven full-width digits, which do not count as digits here.
    struct Case {
        std::string in, out;
    } cases[] = {
        {"1234567", mark + "123-4567"},   {mark + "1234567", mark + "123-4567"},
        {"123-4567", mark + "123-4567"},  {mark + "123-4567", mark + "123-4567"},
        {mark + "12345", mark + "123-45"}, {mark + "123", mark + "123"},
        {mark + "12", mark + "12"},       {"12345", "12345\r\n"},
        {"12345678", "12345678\r\n"},     {"AB1 2CD", "AB1 2CD\r\n"},
        {"\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16\uFF17", "\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16\uFF17\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(x.createJapanesePostCode(c.in), c.out) << c.in;
    // "(" is an unclosed group and no valid pattern; match must answer false instead of letting a
    // regex error escape.
    EXPECT_FALSE(NCWPostalDataExtractor::match("(", "x"));
    Language ja("ja_JP");
    // A missing code gives an empty string, not a lone mark or line break, and the code of the
    // second address is not used in its place.
    EXPECT_EQ(NCWContactType(NCWContactType::PostCode).getContactString(WithAddress({"S", "", "", "", ""})), "");
}

// Each test gets a fresh document with two unlinked texts and a contact that has a name, a company
// and a mobile number, so tests do not depend on their order.
class ContactManagerTest : public ApiTest {
protected:
    void SetUp() override {
        // The base fixture is set up before the document is created.
        ApiTest::SetUp();
        doc = std::make_unique<NCWNgx>(NCWPrinter::HV_620W);
        a = AddText(*doc, "old A");
        b = AddText(*doc, "old B");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use both
        // texts without checking them.
        ASSERT_TRUE(a && b);
        contact.fullName = "Ada Lovelace";
        contact.organizationName = "Engines";
        contact.phoneNumbers = {{VCardLabel::Mobile, "0101"}};
    }
    NCWContactManager& contacts() { return doc->sheet().contactManager(); }
    // Takes the document as an argument so that reopened ones can be inspected too. Order and
    // duplicates are kept, because the tests count on both.
    std::vector<std::string> FieldNames(NCWNgx& d) {
        std::vector<std::string> out;
        for (const auto& f : d.iNgx()->getDatabaseFieldList()) out.push_back(f->fieldName);
        return out;
    }

    // Declared before the document and therefore destroyed after it.
    TempFolder tmp;
    std::unique_ptr<NCWNgx> doc;
    std::shared_ptr<NCWText> a, b;
    VCardContact contact;
};

TEST_F(ContactManagerTest, LinkingTurnsAFileLinkIntoTheAddressBook) {
    NCWDatabaseManager& db = doc->sheet().databaseManager();
    std::ofstream(tmp / "list.csv") << "Name\nx\n";
    db.connect(tmp / "list.csv");
    db.setFieldList({std::make_shared<DBFieldIOS>(DBFieldIOS{"Name", false, false})});
    a->setAttributeId(1);  // an attribute on a file-linked document is no contact text
    EXPECT_FALSE(contacts().hasContactObjects());
    EXPECT_FALSE(contacts().replaceContactData(contact));

    contacts().link(*a, contact, NCWContactType::Name);
    // Linking one text is enough to replace the CSV connection made above: the database type, file
    // name and table name all change to the address book.
    EXPECT_EQ(doc->iNgx()->getDatabaseType(), 2);
    EXPECT_EQ(doc->iNgx()->getDatabaseFileName(), "address");
    EXPECT_EQ(db.tableName(), "address");
    EXPECT_EQ(FieldNames(*doc), (std::vector<std::string>{"Name"}));
    EXPECT_EQ(a->text(), "Ada Lovelace");
    EXPECT_EQ(a->mergeField(), "Name");

    contacts().link(*b, contact, NCWContactType::Name);
    // The field list has one entry per linked text, so two texts with the same attribute list the
    // name twice.
    EXPECT_EQ(FieldNames(*doc), (std::vector<std::string>{"Name", "Name"}));
    EXPECT_EQ(contacts().contactObjectsCount(), 2);
    EXPECT_EQ(contacts().contactObjects(NCWContactType::Name).size(), 2u);
    EXPECT_TRUE(contacts().hasContactObject(NCWContactType::Name));
    EXPECT_FALSE(contacts().hasContactObject(NCWContactType::Phone));

    // Linked with Image a text is no contact text and keeps its content.
    contacts().link(*b, contact, NCWContactType::Image);
    // Image has id 0, the same as no link, so linking b again this way takes it out of the field
    // list.
    EXPECT_EQ(b->attributeId(), 0);
    EXPECT_EQ(b->text(), "Ada Lovelace");
    EXPECT_EQ(FieldNames(*doc), (std::vector<std::string>{"Name"}));
}

TEST_F(ContactManagerTest, FillingFromAContactReportsChanges) {
    contacts().link(*a, contact, NCWContactType::Company);
    contacts().link(*b, contact, NCWContactType::Phone);
    EXPECT_EQ(a->text(), "Engines");
    EXPECT_EQ(b->text(), "0101");
    // The result tells whether any text changed, not whether contact texts exist.
    EXPECT_FALSE(contacts().replaceContactData(contact));  // the same contact twice

    VCardContact other = contact;
    // A value missing from the new contact must empty the text; otherwise the label would mix two
    // people's data.
    other.organizationName.clear();
    EXPECT_TRUE(contacts().replaceContactData(other));
    EXPECT_EQ(a->text(), "");
    // A value over the text limit shows its first characters, each accented
    // letter whole, and never the number of the contact before.
    std::string accented;
    // Each letter is 3 bytes, one for e and two for the combining accent, but counts as a single
    // character.
    for (int i = 0; i < 600; ++i) accented += "e\xCC\x81";  // e + U+0301
    other.phoneNumbers = {{VCardLabel::Mobile, accented}};
    EXPECT_TRUE(contacts().replaceContactData(other));
    EXPECT_EQ(b->charCount(), NCWText::MAX_TEXT_LENGTH);
    // Three bytes for each counted character means that the cut fell between letters and not
    // between a letter and its accent.
    EXPECT_EQ(b->text().size(), 3u * NCWText::MAX_TEXT_LENGTH);
    EXPECT_TRUE(accented.starts_with(b->text()));

    contacts().unlinkAllObjects();
    EXPECT_EQ(a->attributeId(), 0);
    EXPECT_EQ(a->mergeField(), "");
    EXPECT_TRUE(FieldNames(*doc).empty());
    // Unlinking every text empties the field list but leaves the document connected to the address
    // book.
    EXPECT_EQ(doc->iNgx()->getDatabaseType(), 2);
}

TEST_F(ContactManagerTest, AnOlderEditorsLinkIsClearedOnOpen) {
    // As the older editor saved it: the address book, merge fields, no fields.
    contacts().link(*a, contact, NCWContactType::Name);
    doc->iNgx()->setDatabaseFieldList({});
    // Set directly on the object and not through link, so b gets a merge field without a contact
    // attribute.
    DBMergePropertyIOS merge = b->databaseProperty();
    merge.mergeField = "Name";
    b->setDatabaseProperty(merge);
    ASSERT_EQ(doc->save(tmp / "old.ngx"), NCWError::NoError);

    NCWNgx reopened;
    ASSERT_EQ(reopened.open(tmp / "old.ngx"), NCWError::NoError);
    NCWContactManager& again = reopened.sheet().contactManager();
    EXPECT_TRUE(again.hasOldVersionAddressData());
    EXPECT_EQ(FieldNames(reopened), (std::vector<std::string>{"Name"}));
    // Only a, which has an attribute, still answers to the field; the merge field on b was dropped
    // on opening.
    const auto linked = reopened.sheet().databaseManager().getDatabaseLinkedObjects("Name");
    ASSERT_EQ(linked.size(), 1u);
    EXPECT_EQ(linked[0]->attributeId(), 1);

    // A current file keeps the flag down and has its fields rebuilt.
    contacts().updateDatabaseInfo();
    // The field list was emptied by hand earlier, so it has to be refilled before this save, or
    // the file would look like the old one.
    ASSERT_EQ(doc->save(tmp / "new.ngx"), NCWError::NoError);
    NCWNgx current;
    ASSERT_EQ(current.open(tmp / "new.ngx"), NCWError::NoError);
    EXPECT_FALSE(current.sheet().contactManager().hasOldVersionAddressData());
    // The name appears once because b was given a merge field but never an attribute.
    EXPECT_EQ(FieldNames(current), (std::vector<std::string>{"Name"}));
}

TEST_F(ContactManagerTest, AttributeQueriesSeeEveryKindButOnlyTextsAreContactTexts) {
    { const ngxcore::CBcdObj linkedIn; }
    // newObject returns a general object, so the cast also confirms that a barcode was really
    // made.
    auto code = std::dynamic_pointer_cast<NCWBarcode>(doc->sheet().objectManager().newObject(NCWObjectType::BARCODE));
    ASSERT_TRUE(code);
    doc->sheet().objectManager().add(code);
    contacts().link(*a, contact, NCWContactType::Name);
    code->setAttributeId(1);
    // A barcode is not linked by the manager, but it answers to the attribute.
    contacts().link(*code, contact, NCWContactType::Name);
    // A query by type matches the attribute id on any kind of object and finds the text and the
    // barcode; the query without a type returns contact texts only.
    EXPECT_EQ(contacts().contactObjects(NCWContactType::Name).size(), 2u);
    EXPECT_EQ(contacts().contactObjects().size(), 1u);
    EXPECT_FALSE(contacts().isContactObject(*code));
    EXPECT_TRUE(contacts().isContactObject(*a));
    EXPECT_TRUE(contacts().contactObjects(NCWContactType::Image).empty());

    contacts().unlink(*a);
    EXPECT_EQ(a->attributeId(), 0);
    EXPECT_EQ(a->text(), "Ada Lovelace") << "unlinking keeps the content";
    // The barcode still carries attribute 1 at this point, which does not count as a contact
    // object.
    EXPECT_FALSE(contacts().hasContactObjects());
}

}  // namespace
