#include "platform/Settings.h"

#include <tinyxml2.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace qe {

namespace {
constexpr const char* kFileName = "settings.xml";

// XML drops text that is only white space and turns "\r\n" into "\n"; such values are
// stored as hexadecimal bytes instead, so every string reads back as it was written.
bool needsHex(const std::string& text) {
    if (text.find('\r') != std::string::npos)
        return true;
    return !text.empty() && text.find_first_not_of(" \t\n") == std::string::npos;
}

std::string toHex(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : text) {
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    return hex;
}

std::string fromHex(const char* hex) {
    auto nibble = [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c | 32) - 'a' + 10;
    };
    std::string text;
    for (const char* p = hex; p && std::isxdigit(static_cast<unsigned char>(p[0])) &&
                              std::isxdigit(static_cast<unsigned char>(p[1]));
         p += 2) {
        text.push_back(static_cast<char>(nibble(p[0]) << 4 | nibble(p[1])));
    }
    return text;
}
}  // namespace

Settings& Settings::shared() {
    static Settings* instance = new Settings();
    if (!instance->loaded_)
        instance->reopen();
    return *instance;
}

void Settings::reopen() {
    open(FileUtils::shared().writablePath() + kFileName);
}

void Settings::open(const std::string& path) {
    path_ = path;
    values_.clear();
    loaded_ = true;

    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return;

    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLError err = doc.LoadFile(path.c_str());
    const tinyxml2::XMLElement* root =
        err == tinyxml2::XML_SUCCESS ? doc.FirstChildElement("settings") : nullptr;
    if (!root) {
        const std::string aside = path + ".damaged";
        std::filesystem::rename(path, aside, ec);
        log("settings: %s is damaged (%s); set aside as %s, starting from empty settings", path.c_str(),
            err == tinyxml2::XML_SUCCESS ? "no settings element" : doc.ErrorStr(), aside.c_str());
        return;
    }
    for (const auto* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* key = e->Attribute("key");
        if (!key)
            continue;
        Value v;
        if (std::strcmp(e->Name(), "int") == 0) {
            v.isInt = true;
            v.number = e->IntText(0);
        } else if (std::strcmp(e->Name(), "string") == 0) {
            v.text = e->BoolAttribute("hex") ? fromHex(e->GetText()) : (e->GetText() ? e->GetText() : "");
        } else {
            continue;
        }
        values_[key] = std::move(v);
    }
}

int Settings::getInt(const std::string& key, int fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    return it->second.isInt ? it->second.number : std::atoi(it->second.text.c_str());
}

void Settings::setInt(const std::string& key, int value) {
    Value& v = values_[key];
    v.isInt = true;
    v.number = value;
    v.text.clear();
}

std::string Settings::getString(const std::string& key, const std::string& fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    return it->second.isInt ? std::to_string(it->second.number) : it->second.text;
}

void Settings::setString(const std::string& key, const std::string& value) {
    Value& v = values_[key];
    v.isInt = false;
    v.number = 0;
    v.text = value;
}

bool Settings::has(const std::string& key) const {
    return values_.count(key) != 0;
}

bool Settings::flush() {
    if (path_.empty())
        reopen();
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    tinyxml2::XMLElement* root = doc.NewElement("settings");
    doc.InsertEndChild(root);
    for (const auto& [key, value] : values_) {
        tinyxml2::XMLElement* e = doc.NewElement(value.isInt ? "int" : "string");
        e->SetAttribute("key", key.c_str());
        if (value.isInt) {
            e->SetText(value.number);
        } else if (needsHex(value.text)) {
            e->SetAttribute("hex", true);
            e->SetText(toHex(value.text).c_str());
        } else {
            e->SetText(value.text.c_str());
        }
        root->InsertEndChild(e);
    }

    const std::string tmp = path_ + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        log("settings: cannot write %s: %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    tinyxml2::XMLPrinter printer(f);
    doc.Print(&printer);
    const bool written = std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
    std::fclose(f);
    if (!written || std::rename(tmp.c_str(), path_.c_str()) != 0) {
        log("settings: cannot store %s: %s", path_.c_str(), std::strerror(errno));
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace qe
