/*
 * Checks the small rules behind the shell services: turning locale names into tags, building the
 * script that hands over system data, vetting links, building file globs, and finding resources
 * and start arguments. Most tests walk a table of literal inputs and compare the whole result of a
 * free function, so they share no state and can run in any order. The last test asks the running
 * process about itself and so depends on the name of the test executable.
 */
#include <gtest/gtest.h>

#include "harness.h"
#include "host/services/dialog_service.h"
#include "host/services/link_check.h"
#include "host/services/locale_tag.h"
#include "host/services/os_service.h"
#include "host/services/process_service.h"
#include "host/shell_folders.h"

namespace zelvanor::host {
namespace {

using Tag = std::optional<std::string>;

// The encoding after "." and the modifier after "@" are dropped and the region is put in capitals,
// so "pt_br.utf8" gives "pt-BR". A name of another shape gives no tag at all: "de_DE;rm" is
// refused whole, not cut down to "de-DE".
TEST(LocaleTag, PosixNamesBecomeLanguageTags) {
  struct Case {
    const char* name;
    Tag tag;
  } cases[] = {
      {"de_DE.UTF-8", "de-DE"},   {"en_US", "en-US"},
      {"pt_br.utf8", "pt-BR"},    {"de", "de"},
      {"sr_RS@latin", "sr-RS"},   {"de_DE.ISO-8859-15@euro", "de-DE"},
      {"es_419.UTF-8", "es-419"}, {"C", std::nullopt},
      {"POSIX", std::nullopt},    {"C.UTF-8", std::nullopt},
      {"", std::nullopt},         {"english", std::nullopt},
      {"de_DE;rm", std::nullopt}, {"../../x", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(locale_tag(c.name), c.tag) << c.name;
}

// The first variable that is set decides, in the order of the parameters. An empty string counts
// as unset and passes the choice on, but "C" ends the search: with "de_DE.UTF-8" in lang the
// result is still no tag.
TEST(LocaleTag, EnvironmentFollowsPosixPrecedence) {
  struct Case {
    const char *lc_all, *lc_messages, *lang;
    Tag tag;
  } cases[] = {
      {"fr_FR.UTF-8", "de_DE.UTF-8", "en_US.UTF-8", "fr-FR"},
      {"", "de_DE.UTF-8", "en_US.UTF-8", "de-DE"},
      {nullptr, nullptr, "en_GB.UTF-8", "en-GB"},
      {"C", nullptr, "de_DE.UTF-8", std::nullopt},  // the C locale is set, not missing
      {nullptr, nullptr, nullptr, std::nullopt},
  };
  // Streaming a null char pointer is undefined, so unset variables are printed as "-".
  for (const auto& c : cases)
    EXPECT_EQ(locale_from_environment(c.lc_all, c.lc_messages, c.lang), c.tag)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lang ? c.lang : "-");
}

TEST(OsDocumentScript, HandsTypeAndLocaleOverAsJson) {
  // The whole text is compared, so the order of the keys counts too. A property defined without
  // further flags is read-only, and freeze does the same for the fields of its value.
  EXPECT_EQ(os_document_script("linux", "de-DE"),
            "Object.defineProperty(window, \"__zelvanorOs\", { value: "
            "Object.freeze({\"locale\":\"de-DE\",\"type\":\"linux\"}) });");
  // A missing locale arrives as JSON null, so the page still finds the key.
  EXPECT_NE(os_document_script("linux", std::nullopt).find("{\"locale\":null,\"type\":\"linux\"}"),
            std::string::npos);
}

TEST(LinkCheck, OnlyMailPhoneAndWebLinksOpen) {
  struct Case {
    const char* url;
    bool opens;
  } cases[] = {
      {"https://x", true},
      {"http://example.com/path?q=1", true},
      {"https://_dmarc.example", true},
      {"https://ümlaut.example", true},
      {"mailto:a@b", true},
      {"mailto:support@example.com?subject=Zelvanor%20feedback&body=x", true},
      {"tel:0301234", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"http:/x", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"https://-x", false},
      {"mailto:", false},
      {"tel:+49301234", false},
      {"HTTPS://x", false},
      {" https://x", false},
      {"ftp://x", false},
      {"", false},
      {"mailto:a@b?at\ttach=/etc/passwd", false},
      {"mailto:a@b?subject=x\n", false},
      {"https://x/\r\nHost: y", false},
      {"https://x/\x7f", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_openable_link(c.url), c.opens) << c.url;
}

// Field names are compared without case, after trimming and repeated decoding: "%2561ttach"
// becomes "%61ttach", then "attach". What stays keeps its written form, and a fragment is cut off.
// An encoded separator ends a field only if an attachment name follows: "x%26attach=..." is cut to
// "x", while "Tom%26Jerry" stays whole.
TEST(LinkCheck, MailLinksLoseTheirAttachments) {
  using Opened = std::optional<std::string>;
  // No link comes back at all where two readers could disagree about where the address, a field or
  // a name ends, since removing a field would then help only one of them.
  const Opened refused = std::nullopt;
  struct Case {
    std::string url;
    Opened opened;
  } cases[] = {
      {"mailto:a@b?attach=/etc/passwd", "mailto:a@b"},
      {"mailto:a@b?subject=Hi&Attachment=~/.ssh/id_rsa&body=x", "mailto:a@b?subject=Hi&body=x"},
      {"mailto:a@b?%61ttach=/x&ATTACH&body=y#f", "mailto:a@b?body=y"},
      {"mailto:a@b?subject=x#&attach=/etc/passwd", "mailto:a@b?subject=x"},
      {"mailto:a@b#?attach=/etc/passwd", "mailto:a@b"},
      {"mailto:a@b?attach%20=/etc/passwd&body=y", "mailto:a@b?body=y"},
      {"mailto:a@b?%C2%A0attach%E2%80%8B=/etc/passwd&body=y", "mailto:a@b?body=y"},
      {"mailto:a@b?subject=x;attach=/etc/passwd;body=y", "mailto:a@b?subject=x;body=y"},
      {"mailto:a@b?subject=x%26attach=/etc/passwd", "mailto:a@b?subject=x"},
      {"mailto:a@b?subject=x%3Battach%3D/etc/passwd", "mailto:a@b?subject=x"},
      {"mailto:a@b?%2561ttach=/etc/passwd", "mailto:a@b"},
      {"mailto:a@b?%2525252561ttach=/etc/passwd", "mailto:a@b"},
      {"mailto:a@b?subject=Tom%26Jerry&body=x", "mailto:a@b?subject=Tom%26Jerry&body=x"},
      {"mailto:a@b?attached=1&x=attach", "mailto:a@b?attached=1&x=attach"},
      {"mailto:a@b?subject=x", "mailto:a@b?subject=x"},
      {"mailto:a@b?subject=Why%3F&body=100%25%20R%26D",
       "mailto:a@b?subject=Why%3F&body=100%25%20R%26D"},
      // A body keeps its encoded line breaks, also after an encoded "&".
      {"mailto:a@b?subject=Hi&body=%0A%0A%E2%80%94%0AVersion%3A%201&body=a%26%0Ab",
       "mailto:a@b?subject=Hi&body=%0A%0A%E2%80%94%0AVersion%3A%201&body=a%26%0Ab"},
      {"https://x/?attach=1", "https://x/?attach=1"},
      // "%3F" in the address is part of it for a mail program; a reader that decodes first
      // would start the query there, so the two readings differ.
      {"mailto:a@b.example%3F?attach=/etc/passwd", refused},
      {"mailto:a@b%3Fattach=/etc/passwd", refused},
      {"mailto:a@b%253F?subject=x", refused},
      // Control characters, raw or encoded in the address or a name.
      {"mailto:a@b?at\ttach=/etc/passwd", refused},
      {"mailto:a@b?at\ntach=/etc/passwd", refused},
      {"mailto:a@b?at\rtach=/etc/passwd", refused},
      {"mailto:a@b?subject=x\x7f", refused},
      {"mailto:a@b?subject=\xC2\x85", refused},
      {"mailto:a@b?%20Attachment%09=/etc/passwd", refused},
      {"mailto:a@b?at%0Atach=/etc/passwd", refused},
      {"mailto:a@b?at%250Dtach=/etc/passwd", refused},
      {"mailto:a@b?at%C2%85tach=/etc/passwd", refused},
      {"mailto:a%00@b?subject=x", refused},
      // Separators encoded twice become separators for a reader that decodes twice.
      {"mailto:a@b?subject=x%2526attach%253D/etc/passwd", refused},
      {"mailto:a@b?subject=x%2526%250Aattach=/etc/passwd", refused},
  };
  for (const auto& c : cases) EXPECT_EQ(without_mail_attachments(c.url), c.opened) << c.url;
}

// Each letter becomes a bracket with both cases, lower case first, while digits and dots stay as
// they are. "*" and "?" are put in brackets so that they match only themselves.
TEST(DialogFilter, ExtensionsMatchInAnyLetterCase) {
  struct Case {
    const char *extension, *glob;
  } cases[] = {
      {"json", "*.[jJ][sS][oO][nN]"},
      {"CSV", "*.[cC][sS][vV]"},
      {"tar.gz", "*.[tT][aA][rR].[gG][zZ]"},
      {"mp4", "*.[mM][pP]4"},
      {"a*?", "*.[aA][*][?]"},
  };
  for (const auto& c : cases) EXPECT_EQ(extension_glob(c.extension), c.glob) << c.extension;
}

// The last two parts of the path are replaced, whatever the executable's folder is called:
// ".../release/src/zelvanor" gives ".../release/share/zelvanor". Directly below the root the
// result keeps a single leading slash.
TEST(ShellFolders, ResourcesLieInTheirOwnFolderNeverBesideTheExecutable) {
  struct Case {
    std::string executable, resources;
  } cases[] = {
      {"/usr/bin/zelvanor", "/usr/share/zelvanor"},
      {"/opt/z/bin/zelvanor", "/opt/z/share/zelvanor"},
      {"/work/build/release/src/zelvanor", "/work/build/release/share/zelvanor"},
      {"/bin/zelvanor", "/share/zelvanor"},
  };
  for (const auto& c : cases) EXPECT_EQ(resource_folder_for(c.executable), c.resources);
}

// The first argument is the program as it was started, which may be a relative path, so only its
// end is checked; executable_path() must be absolute. The emptiness check has to stop the test, as
// front() on an empty list is undefined.
TEST(ProcessRestart, StartsTheSameProgramWithTheSameArguments) {
  auto args = start_arguments();
  ASSERT_FALSE(args.empty());
  EXPECT_TRUE(args.front().ends_with("shell_services_test")) << args.front();
  EXPECT_TRUE(executable_path().ends_with("/shell_services_test")) << executable_path();
  EXPECT_EQ(executable_path().front(), '/');
}

}  // namespace
}  // namespace zelvanor::host
