// The server's side of the exchange as Kiv reads it: URLs in one form, Multi-Status answers
// (through libxml2, as the sync module reads them) and their byte form between module and
// program.
#include <gtest/gtest.h>

#include <string>

#include "sync/dav_wire.h"
#include "sync/net/multistatus_xml.h"
#include "sync/sync_urls.h"

namespace kiv {
namespace {

// Each row pairs an input with the text it must come out as. Rows one and two spell the same
// collection raw and percent-encoded and must meet in one form: "%40" becomes "@", while a blank
// is written "%20". Row three lowers scheme and host, keeps the path and drops query and fragment.
// The last row resolves the dot segments, so "a/./b/../c" becomes "a/c", and raises hex digits to
// capitals; "%2F" stays encoded, since a bare slash would split the segment in two.
TEST(ServerUrls, OneFormForWhatTheUserTypesAndWhatTheServerSends) {
    struct Case {
        const char* given;
        const char* text;
    } cases[] = {
        {"http://127.0.0.1:5232/alice@example.org/my cal/", "http://127.0.0.1:5232/alice@example.org/my%20cal/"},
        {"http://127.0.0.1:5232/alice%40example.org/my%20cal/", "http://127.0.0.1:5232/alice@example.org/my%20cal/"},
        {"HTTPS://Cloud.Example.org/remote.php/dav/calendars/bob/personal?x=1#top",
         "https://cloud.example.org/remote.php/dav/calendars/bob/personal"},
        {"https://example.org", "https://example.org/"},
        {"https://example.org/a/./b/../c%2fd%e9", "https://example.org/a/c%2Fd%E9"},
    };
    for (const Case& c : cases) {
        auto url = ParseServerUrl(c.given);
        // Ends the test on a failed parse, because the next line dereferences the result.
        ASSERT_TRUE(url) << c.given;
        EXPECT_EQ(url->Text(), c.text) << c.given;
    }
    // Refused in turn: a scheme other than http or https, no scheme, a user and password inside
    // the URL, and an empty host.
    for (const char* wrong : {"ftp://example.org/", "example.org/cal", "https://user:pw@example.org/", "https:///x"})
        EXPECT_FALSE(ParseServerUrl(wrong)) << wrong;
}

TEST(ServerUrls, HrefsResolveAgainstTheUrlAsked) {
    // The base ends in a slash, so a relative "y.ics" lands inside "my%20cal/" instead of taking
    // the place of that last segment.
    ServerUrl base = *ParseServerUrl("http://127.0.0.1:5232/alice%40example.org/my%20cal/");
    // The server's "%40" must come back as "@", the form the base has; otherwise one object would
    // compare as two different paths.
    EXPECT_EQ(ResolveHref(base, "/alice%40example.org/my%20cal/x@kiv.ics")->path,
              "/alice@example.org/my%20cal/x@kiv.ics");
    EXPECT_EQ(ResolveHref(base, "y.ics")->path, "/alice@example.org/my%20cal/y.ics");
    EXPECT_EQ(ResolveHref(base, "https://other.example/z/")->Text(), "https://other.example/z/");
    EXPECT_TRUE(IsLoopbackHost(base.Host()));
    EXPECT_FALSE(IsLoopbackHost(ParseServerUrl("http://calendar.example:80/")->Host()));
}

// The expectations look at the copy that went through encoding and decoding, so a field lost in
// the parser or in the byte form fails here alike.
TEST(Multistatus, ReadsTheKindsOfCollectionsAndTheObjects) {
    const std::string xml = R"(<?xml version="1.0"?>
<multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav" xmlns:CR="urn:ietf:params:xml:ns:carddav">
 <response><href>/alice%40example.org/my%20cal/</href>
  <propstat><prop><resourcetype><collection/><C:calendar/></resourcetype><displayname>My cal</displayname>
   <C:supported-calendar-component-set><C:comp name="VEVENT"/><C:comp name="VTODO"/></C:supported-calendar-component-set>
   <supported-report-set><supported-report><report><sync-collection/></report></supported-report></supported-report-set>
  </prop><status>HTTP/1.1 200 OK</status></propstat>
  <propstat><prop><C:calendar-home-set/></prop><status>HTTP/1.1 404 Not Found</status></propstat>
 </response>
 <response><href>/alice%40example.org/contacts/</href>
  <propstat><prop><resourcetype><collection/><CR:addressbook/></resourcetype></prop><status>HTTP/1.1 200 OK</status></propstat>
 </response>
 <response><href>/alice%40example.org/</href>
  <propstat><prop><resourcetype><collection/><principal/></resourcetype>
   <current-user-principal><href>/alice%40example.org/</href></current-user-principal>
   <C:calendar-home-set><href>/alice%40example.org/</href></C:calendar-home-set></prop>
  <status>HTTP/1.1 200 OK</status></propstat>
 </response>
 <response><href>/alice%40example.org/my%20cal/a.ics</href>
  <propstat><prop><getetag>"e1"</getetag><C:calendar-data>BEGIN:VCALENDAR&#13;
END:VCALENDAR&#13;
</C:calendar-data></prop><status>HTTP/1.1 200 OK</status></propstat></response>
 <response><href>/alice%40example.org/my%20cal/gone.ics</href><status>HTTP/1.1 404 Not Found</status></response>
 <sync-token>http://radicale.org/ns/sync/t1</sync-token>
</multistatus>)";
    DavMultistatus read;
    ASSERT_TRUE(ParseMultistatusXml(xml, read));
    // What the module hands over is what the program reads.
    DavMultistatus answer;
    ASSERT_TRUE(DecodeMultistatus(EncodeMultistatus(read), answer));
    // The index checks below rely on this count. The response for the removed object counts as a
    // resource too.
    ASSERT_EQ(answer.resources.size(), 5u);
    EXPECT_EQ(answer.syncToken, "http://radicale.org/ns/sync/t1");
    const DavResource& cal = answer.resources[0];
    EXPECT_TRUE(cal.calendar && cal.collection && cal.syncCollectionReport);
    EXPECT_EQ(cal.components, (std::vector<std::string>{"VEVENT", "VTODO"}));
    EXPECT_EQ(cal.displayName, "My cal");
    EXPECT_TRUE(answer.resources[1].addressBook);
    EXPECT_FALSE(answer.resources[1].calendar);
    EXPECT_TRUE(answer.resources[2].principal);
    // The href stays as the server spelled it, with "%40"; ResolveHref is the step that brings it
    // into the common form.
    EXPECT_EQ(answer.resources[2].calendarHomeSet, "/alice%40example.org/");
    // The quotes are part of the ETag's value and must survive.
    EXPECT_EQ(answer.resources[3].etag, "\"e1\"");
    // An XML parser turns a literal CR LF into LF, so the document writes the CR as a character
    // reference; both characters must reach the calendar text.
    EXPECT_EQ(answer.resources[3].calendarData, "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    // This status stands directly in the response, with no propstat around it.
    EXPECT_EQ(answer.resources[4].status, 404);
}

TEST(Multistatus, RefusesWhatIsNoMultistatusAndExpandsNoEntities) {
    DavMultistatus read;
    // Well-formed XML with the wrong root, such as a login page; the next input is not XML at all.
    EXPECT_FALSE(ParseMultistatusXml("<html><body>Login</body></html>", read));
    EXPECT_FALSE(ParseMultistatusXml("not xml at all", read));
    const std::string entities = R"(<?xml version="1.0"?>
<!DOCTYPE m [<!ENTITY x SYSTEM "file:///etc/passwd">]>
<multistatus xmlns="DAV:"><response><href>&x;</href></response></multistatus>)";
    // Both outcomes pass: the parser may refuse the document, or read it with the entity left
    // unexpanded. If it reads it, "root:", which the named file normally contains, must not show
    // up in the href.
    if (ParseMultistatusXml(entities, read)) {
        ASSERT_EQ(read.resources.size(), 1u);
        EXPECT_EQ(read.resources[0].href.find("root:"), std::string::npos);
    }
}

}  // namespace
}  // namespace kiv
