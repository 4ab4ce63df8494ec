// SAUCE records: read when sound, ignored with a reason when broken.
#include "render/sauce.hpp"

#include <gtest/gtest.h>

#include <string>

#include "render_support.hpp"

namespace glimvora::render {
namespace {

using testing::SauceFields;

// Builds SAUCE records in memory, reads them back and checks both answers of a lookup: the record
// itself, or the reason it was ignored. SauceFields::record() turns fields into bytes, most cases
// put art ahead of them, and look() passes the whole string to find_sauce with its length as the
// file's size. The tests then compare the fields, the problem text or what describe() prints.
SauceLookup look(const std::string& file) {
  return find_sauce({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()}, file.size());
}

TEST(Sauce, FieldsOfASoundRecord) {
  SauceFields f;
  f.title = "Sunset";
  f.width = 160;
  f.height = 278;
  f.flags = 0x01;
  f.comments = {"first line", "second"};
  const std::string art = "art\x1a";
  const SauceLookup found = look(art + f.record());
  // Ends the test when there is no record, so the dereference below is reached only with one.
  ASSERT_TRUE(found.sauce) << found.problem;
  EXPECT_EQ(found.problem, "");
  const Sauce& s = *found.sauce;
  EXPECT_EQ(s.title, "Sunset");
  EXPECT_EQ(s.author, "Author");
  EXPECT_EQ(s.group, "Group");
  EXPECT_EQ(s.date, "19960504");
  EXPECT_EQ(s.width(), 160);
  EXPECT_EQ(s.height(), 278);
  EXPECT_TRUE(s.ice_colours());
  EXPECT_EQ(s.font, "IBM VGA");
  EXPECT_EQ(s.comments, (std::vector<std::string>{"first line", "second"}));
  EXPECT_EQ(s.block_start, art.size());  // the art ends where the comments begin
  EXPECT_NE(describe(s).find("date: 1996-05-04\n"), std::string::npos);
  EXPECT_NE(describe(s).find("ice colours: yes\n"), std::string::npos);
}

TEST(Sauce, BrokenOrAbsentRecordsAreIgnored) {
  // Starts each case from fresh fields with one comment and then applies the change, so a case
  // differs from the sound record just in what its lambda touches.
  auto with = [](auto change) {
    SauceFields f;
    f.comments = {"a comment"};
    change(f);
    return f;
  };
  const std::string art(300, 'x');
  const std::string sound = with([](SauceFields&) {}).record();
  struct Case {
    const char* what;
    std::string file;
    std::string problem;  // empty: no record, and no doubt either
  } cases[] = {
      {"no record", art, ""},
      {"a file shorter than a record", "tiny", ""},
      {"a record cut short", art + sound.substr(0, sound.size() - 10), "the SAUCE record is cut short"},
      {"a short file that is a cut record", "SAUCE00 cut", "the SAUCE record is cut short"},
      {"another version",
       art +
           [&] {
             std::string r = sound;
             // The record is the last 128 bytes: the SAUCE mark takes offsets 0 to 4 and the
             // version 5 and 6, so this turns version 00 into 01.
             r[sound.size() - 128 + 6] = '1';
             return r;
           }(),
       "the SAUCE record has an unknown version"},
      {"a date of letters", art + with([](SauceFields& f) { f.date = "May 1996"; }).record(),
       "the SAUCE record has a bad date"},
      {"month 13", art + with([](SauceFields& f) { f.date = "19961304"; }).record(),
       "the SAUCE record has a bad date"},
      {"an unknown data type", art + with([](SauceFields& f) { f.data_type = 9; }).record(),
       "the SAUCE record has an unknown data type 9"},
      {"a comment count past the file's start", with([](SauceFields& f) {
                                                  f.comments.clear();
                                                  // 200 comment lines of 64 bytes and the 5-byte COMNT
                                                  // mark need 12805 bytes ahead of the record, and
                                                  // this file has no art there.
                                                  f.comment_count = 200;
                                                }).record(),
       "the SAUCE comment count (200) points outside the file"},
      {"a comment count with no comment block", art + with([](SauceFields& f) {
                                                        f.comments.clear();
                                                        // Two lines need 2 * 64 + 5 = 133 bytes, which fit
                                                        // in the 300 of the art: the place is inside the
                                                        // file but holds x instead of COMNT.
                                                        f.comment_count = 2;
                                                      }).record(),
       "the SAUCE comment count (2) does not lead to a comment block"},
  };
  for (const auto& c : cases) {
    const SauceLookup found = look(c.file);
    EXPECT_FALSE(found.sauce) << c.what;
    EXPECT_EQ(found.problem, c.problem) << c.what;
  }
  // A blank date and a font of NULs are sound; the iCE flag counts only for
  // text art.
  const SauceLookup blank = look(art + with([](SauceFields& f) {
                                         f.date = "";
                                         f.font = "";
                                       }).record());
  ASSERT_TRUE(blank.sauce);
  EXPECT_EQ(blank.sauce->date, "");
  const SauceLookup bitmap = look(art + with([](SauceFields& f) {
                                          f.data_type = 2;
                                          // The same bit makes ice_colours() true in the first
                                          // test; with data type 2 it must not.
                                          f.flags = 1;
                                        }).record());
  ASSERT_TRUE(bitmap.sauce);
  EXPECT_FALSE(bitmap.sauce->ice_colours());
}

TEST(Sauce, TextsPrintAsUtf8WithNoControlCharacters) {
  SauceFields f;
  f.title = "\x01 caf\x82 \x1b[2J";  // a smiley, e acute, an ESC
  const SauceLookup found = look(f.record());
  ASSERT_TRUE(found.sauce);
  // Code page 437 draws byte 0x1B as a left arrow, so the ESC prints as U+2190 and the [2J after
  // it is plain text that cannot clear a terminal.
  EXPECT_NE(describe(*found.sauce).find("title: \xE2\x98\xBA caf\xC3\xA9 \xE2\x86\x90[2J\n"),
            std::string::npos)
      << describe(*found.sauce);
}

}  // namespace
}  // namespace glimvora::render
