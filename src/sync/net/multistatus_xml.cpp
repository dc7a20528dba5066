/*
 * Turns the XML of a multistatus answer into a DavMultistatus. ParseMultistatusXml walks the
 * children of the root, makes one DavResource for each response element, and lets ReadProperties
 * fill it from the property groups whose status is a success. Elements are matched by namespace
 * URI and local name, so the prefixes a server picks don't matter. The helpers accept a null node
 * and yield nothing for it, which lets lookups be chained without checks in between.
 */
#include "sync/net/multistatus_xml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace kiv {
namespace {

constexpr const char* kDav = "DAV:";
constexpr const char* kCalDav = "urn:ietf:params:xml:ns:caldav";
constexpr const char* kCardDav = "urn:ietf:params:xml:ns:carddav";

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

bool Is(const xmlNode* node, const char* ns, const char* name) {
    return node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
           std::strcmp(reinterpret_cast<const char*>(node->ns->href), ns) == 0 &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

template <typename Visit>
void Children(const xmlNode* node, Visit visit) {
    for (const xmlNode* c = node ? node->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) visit(c);
}

// Looks at direct children only, not deeper descendants. The first match in document order wins,
// though the walk runs on to the end.
const xmlNode* Child(const xmlNode* node, const char* ns, const char* name) {
    const xmlNode* found = nullptr;
    Children(node, [&](const xmlNode* c) {
        if (!found && Is(c, ns, name)) found = c;
    });
    return found;
}

// Joins the text of the node and all its descendants. libxml2 returns an allocated copy, which is
// freed here once the string has its own.
std::string Text(const xmlNode* node) {
    if (!node) return "";
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

std::string Trimmed(std::string text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.erase(0, 1);
    while (!text.empty() && blank(text.back())) text.pop_back();
    return text;
}

// "HTTP/1.1 200 OK" -> 200.
int StatusOf(const xmlNode* status) {
    // In the example the blank is at index 8 and atoi reads from index 9, stopping at the next
    // blank. A missing status element gives an empty text and so 0.
    std::string text = Trimmed(Text(status));
    std::size_t blank = text.find(' ');
    return blank == std::string::npos ? 0 : std::atoi(text.c_str() + blank + 1);
}

// Can run several times for one resource, once per successful propstat: a later text replaces an
// earlier one, while the flags are only ever switched on. Unlike the other texts, calendar-data is
// kept untrimmed, exactly as the element holds it.
void ReadProperties(const xmlNode* prop, DavResource& r) {
    Children(prop, [&](const xmlNode* p) {
        if (Is(p, kDav, "getetag")) r.etag = Trimmed(Text(p));
        else if (Is(p, kCalDav, "calendar-data")) r.calendarData = Text(p);
        else if (Is(p, kDav, "displayname")) r.displayName = Trimmed(Text(p));
        else if (Is(p, kDav, "resourcetype")) {
            // The types add up rather than exclude each other: a calendar is normally listed as
            // both collection and calendar, and then both flags are set.
            Children(p, [&](const xmlNode* t) {
                if (Is(t, kDav, "collection")) r.collection = true;
                if (Is(t, kCalDav, "calendar")) r.calendar = true;
                if (Is(t, kCardDav, "addressbook")) r.addressBook = true;
                if (Is(t, kDav, "principal")) r.principal = true;
            });
        } else if (Is(p, kCalDav, "supported-calendar-component-set")) {
            Children(p, [&](const xmlNode* comp) {
                if (!Is(comp, kCalDav, "comp")) return;
                // The component is named in an attribute, so <comp name="VEVENT"/> adds "VEVENT".
                // xmlGetProp returns a copy that has to be freed, or null without the attribute.
                xmlChar* name = xmlGetProp(comp, reinterpret_cast<const xmlChar*>("name"));
                if (name) r.components.push_back(reinterpret_cast<const char*>(name));
                xmlFree(name);
            });
        } else if (Is(p, kDav, "current-user-principal")) {
            r.currentUserPrincipal = Trimmed(Text(Child(p, kDav, "href")));
        } else if (Is(p, kCalDav, "calendar-home-set")) {
            r.calendarHomeSet = Trimmed(Text(Child(p, kDav, "href")));
        } else if (Is(p, kDav, "supported-report-set")) {
            // Each report sits two levels down, in a report element inside its own wrapper. A
            // wrapper without one gives null, which the next Child call passes through.
            Children(p, [&](const xmlNode* supported) {
                const xmlNode* report = Child(supported, kDav, "report");
                if (Child(report, kDav, "sync-collection")) r.syncCollectionReport = true;
            });
        }
    });
}

}  // namespace

bool ParseMultistatusXml(const std::string& xml, DavMultistatus& answer) {
    // Clears what the caller had in answer, so a false return leaves it empty.
    answer = DavMultistatus{};
    std::unique_ptr<xmlDoc, DocFree> doc(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "answer.xml", nullptr,
                                                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc) return false;
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!Is(root, kDav, "multistatus")) return false;
    Children(root, [&](const xmlNode* node) {
        if (Is(node, kDav, "sync-token")) answer.syncToken = Trimmed(Text(node));
        if (!Is(node, kDav, "response")) return;
        DavResource r;
        r.href = Trimmed(Text(Child(node, kDav, "href")));
        // A response can carry a status of its own, as for a removed object with 404. It is read
        // before the propstat elements so that it takes precedence over theirs.
        if (const xmlNode* status = Child(node, kDav, "status")) r.status = StatusOf(status);
        Children(node, [&](const xmlNode* propstat) {
            if (!Is(propstat, kDav, "propstat")) return;
            int status = StatusOf(Child(propstat, kDav, "status"));
            // Properties the server lacks come in a group of their own, often with 404. With one
            // group of 200 and one of 404, only the first is read and r.status becomes 200; with
            // the 404 group alone it stays 0.
            if (status < 200 || status >= 300) return;
            if (r.status == 0) r.status = status;
            ReadProperties(Child(propstat, kDav, "prop"), r);
        });
        answer.resources.push_back(std::move(r));
    });
    return true;
}

}  // namespace kiv
