// SharedTexts: one shared text per distinct UTF-8 text, made at once or
// later side by side; and the ASCII test the decoder's byte matches rely on.
#include "core_app.h"

#include "core/shared_texts.h"

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(SharedTexts, EqualTextsShareOneCopyWhetherMadeAtOnceOrLater) {
  SharedTexts texts;
  const QString a = texts.get("src/a.cc");
  EXPECT_TRUE(texts.get("src/a.cc").isSharedWith(a));
  EXPECT_FALSE(texts.get("src/b.cc").isSharedWith(a));
  EXPECT_TRUE(texts.get("").isNull());

  // Enough additions to grow the table while some wait for their text.
  std::vector<std::string> paths;
  for (int i = 0; i < 3000; ++i) paths.push_back("dir" + std::to_string(i % 40) + "/file" + std::to_string(i));
  for (const std::string& path : paths) texts.add(path);
  texts.add("src/a.cc");   // already made: nothing waits for it
  texts.add(paths[7]);     // already added
  texts.add("");
  ASSERT_EQ(texts.unmade(), paths.size());
  // One waiting text met by get() is made there and stays so.
  const QString early = texts.get(paths[100]);
  EXPECT_EQ(early, QString::fromStdString(paths[100]));

  std::vector<std::thread> makers;
  const size_t parts = 4;
  for (size_t part = 0; part < parts; ++part)
    makers.emplace_back([&, part] { texts.make(paths.size() * part / parts, paths.size() * (part + 1) / parts); });
  for (std::thread& maker : makers) maker.join();

  for (const std::string& path : paths) {
    const QString* found = texts.find(path);
    ASSERT_TRUE(found && *found == QString::fromStdString(path)) << path;
    ASSERT_TRUE(texts.get(path).isSharedWith(*found)) << path;
  }
  EXPECT_TRUE(texts.find(paths[100])->isSharedWith(early));
  EXPECT_TRUE(texts.find("src/a.cc")->isSharedWith(a));
  EXPECT_EQ(texts.find("src/c.cc"), nullptr);
}

TEST(SharedTexts, ComposedTablesComposeTextsMadeLater) {
  SharedTexts names(true);
  const std::string decomposed = "Jose\xcc\x81";  // e and a combining acute
  names.add(decomposed);
  names.make(0, names.unmade());
  EXPECT_EQ(*names.find(decomposed), QString::fromUtf8("Jos\xc3\xa9"));
  EXPECT_EQ(names.get("Jos\xc3\xa9"), QString::fromUtf8("Jos\xc3\xa9"));
}

TEST(SharedTexts, AsciiMeansNoByteAtOrPastOneTwentyEight) {
  for (size_t length = 0; length <= 20; ++length) {
    const std::string plain(length, 'a');
    EXPECT_TRUE(isAscii(plain)) << length;
    for (size_t at = 0; at < length; ++at)
      for (const char high : {'\x80', '\xc3', '\xff'}) {
        std::string text = plain;
        text[at] = high;
        EXPECT_FALSE(isAscii(text)) << length << " " << at;
      }
  }
  EXPECT_TRUE(isAscii(std::string_view("\x7f\x01 ~", 4)));
}

}  // namespace
