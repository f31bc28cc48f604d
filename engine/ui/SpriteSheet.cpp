/*
 * Turns the XML text of a sprite sheet into a texture path and a list of named pixel rectangles in
 * document order. Reading stops at the first bad frame, so the result is usable only when the
 * parse returns true.
 */
#include "ui/SpriteSheet.h"

#include <tinyxml2.h>

namespace qe {

bool SpriteSheet::parse(const std::string& xml, SpriteSheet& out, std::string& error) {
    // Clears what an earlier parse left, so frames do not pile up across calls. After a failure
    // further down, the frames read so far stay in out.
    out = SpriteSheet();
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        error = std::string("not well-formed XML: ") + (doc.ErrorStr() ? doc.ErrorStr() : "");
        return false;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root || std::string(root->Name()) != "spritesheet") {
        error = "the root element is not <spritesheet>";
        return false;
    }
    if (const char* texture = root->Attribute("texture"))
        out.texturePath_ = texture;
    // Counts frame elements from 0, so a bad third one is reported as "frame 2".
    int index = 0;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement("frame"); e;
         e = e->NextSiblingElement("frame"), ++index) {
        const char* name = e->Attribute("name");
        int x = 0, y = 0, w = 0, h = 0;
        if (!name || !*name || e->QueryIntAttribute("x", &x) != tinyxml2::XML_SUCCESS ||
            e->QueryIntAttribute("y", &y) != tinyxml2::XML_SUCCESS ||
            e->QueryIntAttribute("w", &w) != tinyxml2::XML_SUCCESS ||
            e->QueryIntAttribute("h", &h) != tinyxml2::XML_SUCCESS || x < 0 || y < 0 || w <= 0 || h <= 0) {
            error = "frame " + std::to_string(index) + " needs a name and whole x, y >= 0 and w, h > 0";
            return false;
        }
        out.frames_.push_back({name, Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                                          static_cast<float>(h))});
    }
    return true;
}

}  // namespace qe
