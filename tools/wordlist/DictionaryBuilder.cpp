#include "DictionaryBuilder.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

namespace fs = std::filesystem;

namespace wordlist {

// ---------------------------------------------------------------------------------------------
// CSV
// ---------------------------------------------------------------------------------------------

bool readCsvRecord(std::string_view text, size_t& pos, std::vector<std::string>& fields) {
    fields.clear();
    if (pos >= text.size())
        return false;
    std::string field;
    bool quoted = false;
    while (pos < text.size()) {
        const char c = text[pos++];
        if (quoted) {
            if (c == '"') {
                if (pos < text.size() && text[pos] == '"') {
                    field.push_back('"');
                    ++pos;
                } else {
                    quoted = false;
                }
            } else {
                field.push_back(c);
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.push_back(std::move(field));
            field.clear();
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && pos < text.size() && text[pos] == '\n')
                ++pos;
            break;
        } else {
            field.push_back(c);
        }
    }
    fields.push_back(std::move(field));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Grades
// ---------------------------------------------------------------------------------------------

int gradeOfTags(std::string_view tags, bool oxford) {
    static const std::pair<std::string_view, int> kLadder[] = {
        {"zk", 1}, {"gk", 2}, {"cet4", 3}, {"cet6", 4}, {"ky", 5}, {"ielts", 6}, {"toefl", 7}, {"gre", 8}};
    int grade = 9;
    size_t start = 0;
    while (start < tags.size()) {
        size_t end = tags.find(' ', start);
        if (end == std::string_view::npos)
            end = tags.size();
        const std::string_view tag = tags.substr(start, end - start);
        for (const auto& [name, level] : kLadder) {
            if (tag == name)
                grade = std::min(grade, level);
        }
        start = end + 1;
    }
    if (grade == 1 && oxford)
        grade = 0;
    return grade;
}

// ---------------------------------------------------------------------------------------------
// Meanings
// ---------------------------------------------------------------------------------------------

namespace {

enum class LineKind { PartOfSpeech, Plain, Field, Web, Abbreviation };

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// "n. ", "vt. ", "adj. " and the like.
size_t partOfSpeechLength(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && i < 6 && line[i] >= 'a' && line[i] <= 'z')
        ++i;
    if (i == 0 || i >= line.size() || line[i] != '.')
        return 0;
    return i + 1;
}

LineKind kindOf(std::string_view line) {
    if (startsWith(line, "[网络]"))
        return LineKind::Web;
    // Names of people and places are no meaning of the word a player spells.
    if (startsWith(line, "[人名]") || startsWith(line, "[地名]"))
        return LineKind::Web;
    if (startsWith(line, "["))
        return LineKind::Field;
    if (startsWith(line, "abbr."))
        return LineKind::Abbreviation;
    if (partOfSpeechLength(line) > 0)
        return LineKind::PartOfSpeech;
    return LineKind::Plain;
}

bool isSeparatorAt(std::string_view s, size_t i, size_t& width) {
    static const std::string_view kSeparators[] = {"；", "，", "、", ";", ","};
    for (std::string_view sep : kSeparators) {
        if (s.substr(i, sep.size()) == sep) {
            width = sep.size();
            return true;
        }
    }
    return false;
}

// Splits a line's senses at "；" / ";" and drops personal-name and web senses; a line that starts
// with one is all name ("n. (Tea)人名；(中)茶") and goes whole.
std::string dropNameSenses(std::string_view line) {
    const size_t posLength = partOfSpeechLength(line);
    const std::string_view head = line.substr(0, posLength);
    std::string_view body = trim(line.substr(posLength));
    std::vector<std::string_view> senses;
    size_t start = 0;
    for (size_t i = 0; i <= body.size();) {
        size_t width = 0;
        const bool atEnd = i == body.size();
        const bool semicolon =
            !atEnd && ((body.substr(i, 3) == "；" && (width = 3)) || (body[i] == ';' && (width = 1)));
        if (atEnd || semicolon) {
            const std::string_view sense = trim(body.substr(start, i - start));
            const bool name = sense.find("人名") != std::string_view::npos;
            // "(Abet)人名；(意)阿贝特；(匈)奥拜特": the senses after a name are its transliterations.
            if (name && senses.empty())
                return {};
            const bool web = startsWith(sense, "[网络]");
            if (!sense.empty() && !name && !web)
                senses.push_back(sense);
            if (atEnd)
                break;
            i += width;
            start = i;
        } else {
            ++i;
        }
    }
    if (senses.empty())
        return {};
    std::string out(head);
    if (!out.empty())
        out += ' ';
    for (size_t k = 0; k < senses.size(); ++k) {
        if (k > 0)
            out += "；";
        out += senses[k];
    }
    return out;
}

// ECDICT writes its line breaks as the two characters '\' 'n', but a quoted CSV field may
// hold real ones ("\n", "\r\n", "\r"); both kinds end a line, so the line limit holds.
std::vector<std::string> translationLines(std::string_view translation) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= translation.size()) {
        size_t end = start;
        size_t width = 0;
        while (end < translation.size()) {
            if (translation.compare(end, 2, "\\n") == 0 || translation.compare(end, 2, "\r\n") == 0) {
                width = 2;
                break;
            }
            if (translation[end] == '\n' || translation[end] == '\r') {
                width = 1;
                break;
            }
            ++end;
        }
        const std::string_view line = trim(translation.substr(start, end - start));
        if (!line.empty())
            lines.emplace_back(line);
        if (width == 0)
            break;
        start = end + width;
    }
    return lines;
}

}  // namespace

std::string cutToBudget(std::string_view text, size_t budget) {
    auto tidy = [](std::string_view s) {
        for (;;) {
            s = trim(s);
            size_t width = 0;
            bool cut = false;
            for (size_t w : {size_t{3}, size_t{1}}) {
                if (s.size() >= w && isSeparatorAt(s, s.size() - w, width) && width == w) {
                    s.remove_suffix(w);
                    cut = true;
                    break;
                }
            }
            if (!cut)
                return std::string(s);
        }
    };
    if (text.size() <= budget)
        return tidy(text);
    size_t lastSense = 0;
    for (size_t i = 0; i < budget;) {
        size_t width = 0;
        if (isSeparatorAt(text, i, width)) {
            if (i + width <= budget)
                lastSense = i;
            i += width;
        } else {
            ++i;
        }
    }
    size_t cut = lastSense;
    if (cut == 0) {
        cut = budget;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
    }
    return tidy(text.substr(0, cut));
}

std::string cleanMeaning(std::string_view translation) {
    std::vector<std::string> byKind[5];
    for (const std::string& raw : translationLines(translation)) {
        const LineKind kind = kindOf(raw);
        if (kind == LineKind::Web)
            continue;
        std::string line = kind == LineKind::Field ? raw : dropNameSenses(raw);
        if (line.empty() || partOfSpeechLength(line) == line.size())
            continue;
        byKind[static_cast<int>(kind)].push_back(std::move(line));
    }
    // Everyday senses first; a field's or an abbreviation's senses only when nothing else is left.
    std::vector<std::string> chosen = byKind[static_cast<int>(LineKind::PartOfSpeech)];
    // Lines without a part of speech are mostly abbreviations ("计算机辅助教育" under "cat");
    // alone they are often a form's note ("eat的过去式").
    if (chosen.empty())
        chosen = byKind[static_cast<int>(LineKind::Plain)];
    if (chosen.empty())
        chosen = byKind[static_cast<int>(LineKind::Field)];
    if (chosen.empty())
        chosen = byKind[static_cast<int>(LineKind::Abbreviation)];

    std::string out;
    int lines = 0;
    for (const std::string& line : chosen) {
        if (lines == kMaxMeaningLines)
            break;
        const size_t room = kMeaningBudget - out.size() - (out.empty() ? 0 : 1);
        if (out.size() + (out.empty() ? 0 : 1) >= kMeaningBudget)
            break;
        std::string piece = cutToBudget(line, room);
        if (piece.empty() || partOfSpeechLength(piece) == piece.size())
            break;
        if (!out.empty())
            out += '\n';
        out += piece;
        ++lines;
        if (piece.size() < line.size())
            break;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// SCOWL
// ---------------------------------------------------------------------------------------------

std::set<std::string> loadScowl(const std::string& scowlDir, int maxSize) {
    static const int kSizes[] = {10, 20, 35, 40, 50, 55, 60, 70, 80, 95};
    static const char* kLists[] = {"english-words", "american-words", "british-words"};
    std::set<std::string> words;
    for (const char* list : kLists) {
        for (int size : kSizes) {
            if (size > maxSize)
                break;
            std::ifstream in(scowlDir + "/" + list + "." + std::to_string(size), std::ios::binary);
            std::string line;
            while (std::getline(in, line)) {
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                const bool letters =
                    std::all_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; });
                const int n = static_cast<int>(line.size());
                if (letters && n >= kMinLetters && n <= kMaxLetters)
                    words.insert(line);
            }
        }
    }
    return words;
}

// ---------------------------------------------------------------------------------------------
// Selection
// ---------------------------------------------------------------------------------------------

namespace {

std::string formName(std::string_view types) {
    static const std::unordered_map<char, std::string> kNames = {
        {'p', "过去式"}, {'d', "过去分词"}, {'i', "现在分词"}, {'3', "第三人称单数"},
        {'s', "复数"},   {'r', "比较级"},   {'t', "最高级"}};
    std::string out;
    for (char t : types) {
        auto found = kNames.find(t);
        if (found == kNames.end())
            continue;
        if (!out.empty())
            out += "和";
        out += found->second;
    }
    return out;
}

struct FormOf {
    std::string lemma;
    std::string types;
};

// "0:eat/1:pd" in a form's own exchange field.
bool lemmaOf(const DictEntry& entry, FormOf& form) {
    std::string_view ex = entry.exchange;
    size_t start = 0;
    while (start < ex.size()) {
        size_t end = ex.find('/', start);
        if (end == std::string_view::npos)
            end = ex.size();
        const std::string_view item = ex.substr(start, end - start);
        if (startsWith(item, "0:"))
            form.lemma = item.substr(2);
        if (startsWith(item, "1:"))
            form.types = item.substr(2);
        start = end + 1;
    }
    return !form.lemma.empty() && form.lemma != entry.word;
}

}  // namespace

std::vector<RawRow> selectRows(const std::vector<DictEntry>& entries, const std::set<std::string>& common) {
    std::unordered_map<std::string, const DictEntry*> byWord;
    for (const DictEntry& entry : entries)
        byWord.emplace(entry.word, &entry);

    std::vector<RawRow> rows;
    for (const std::string& word : common) {
        auto found = byWord.find(word);
        if (found == byWord.end())
            continue;
        const DictEntry& entry = *found->second;
        RawRow row;
        row.word = word;
        row.accent = entry.phonetic;
        row.frequencyRank = entry.frequencyRank;
        row.grade = gradeOfTags(entry.tags, entry.oxford);
        row.meaning = cleanMeaning(entry.translation);

        FormOf form;
        if (lemmaOf(entry, form)) {
            auto lemma = byWord.find(form.lemma);
            if (lemma != byWord.end()) {
                const DictEntry& base = *lemma->second;
                if (entry.tags.empty())
                    row.grade = gradeOfTags(base.tags, base.oxford);
                const bool ownSensesUsable = !row.meaning.empty() &&
                                             kindOf(row.meaning) != LineKind::Abbreviation &&
                                             kindOf(row.meaning) != LineKind::Field;
                if (!ownSensesUsable) {
                    const std::string baseMeaning = cleanMeaning(base.translation);
                    const std::string name = formName(form.types);
                    if (!baseMeaning.empty() && !name.empty()) {
                        const std::string firstLine = baseMeaning.substr(0, baseMeaning.find('\n'));
                        row.meaning =
                            cutToBudget(form.lemma + "的" + name + "：" + firstLine, kMeaningBudget);
                    }
                }
            }
        }
        if (row.meaning.empty())
            continue;
        rows.push_back(std::move(row));
    }
    std::sort(rows.begin(), rows.end(), [](const RawRow& a, const RawRow& b) {
        auto rank = [](const RawRow& r) { return r.frequencyRank > 0 ? r.frequencyRank : INT32_MAX; };
        if (a.grade != b.grade)
            return a.grade < b.grade;
        if (rank(a) != rank(b))
            return rank(a) < rank(b);
        return a.word < b.word;
    });
    return rows;
}

// ---------------------------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------------------------

namespace {
// A count or rank column: its leading decimal number, 0 when there is none, held within int
// (atoi's result is undefined past it).
int numberField(const std::string& field) {
    const long long value = std::strtoll(field.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}
}  // namespace

bool readEcdict(const std::string& path, std::vector<DictEntry>& out, std::FILE* err) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(err, "cannot read %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = std::move(buffer).str();
    size_t pos = 0;
    std::vector<std::string> fields;
    if (!readCsvRecord(text, pos, fields) || fields.size() < 11 || fields[0] != "word" ||
        fields[3] != "translation") {
        std::fprintf(err, "%s is not ECDICT's CSV (header word,phonetic,definition,translation,...)\n",
                     path.c_str());
        return false;
    }
    while (readCsvRecord(text, pos, fields)) {
        if (fields.size() < 11)
            continue;
        DictEntry entry;
        entry.word = std::move(fields[0]);
        entry.phonetic = std::move(fields[1]);
        entry.translation = std::move(fields[3]);
        entry.collins = numberField(fields[5]);
        entry.oxford = fields[6] == "1";
        entry.tags = std::move(fields[7]);
        entry.exchange = std::move(fields[10]);
        entry.frequencyRank = numberField(fields[9]);
        if (entry.frequencyRank == 0)
            entry.frequencyRank = numberField(fields[8]);
        out.push_back(std::move(entry));
    }
    return true;
}

bool writeRawDb(const std::string& path, const std::vector<RawRow>& rows, std::FILE* err) {
    const std::string tmp = path + ".part";
    std::error_code ec;
    fs::remove(tmp, ec);
    sqlite3* db = nullptr;
    if (sqlite3_open(tmp.c_str(), &db) != SQLITE_OK) {
        std::fprintf(err, "cannot create %s: %s\n", tmp.c_str(), sqlite3_errmsg(db));
        sqlite3_close(db);
        return false;
    }
    bool ok =
        sqlite3_exec(db,
                     "create table ts_word_interpret(word text, mean_cn text, hard integer, accent text);"
                     "begin;",
                     nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    ok = ok &&
         sqlite3_prepare_v2(db, "insert into ts_word_interpret(word,mean_cn,hard,accent) values(?,?,?,?);",
                            -1, &insert, nullptr) == SQLITE_OK;
    for (const RawRow& row : rows) {
        if (!ok)
            break;
        sqlite3_bind_text(insert, 1, row.word.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, row.meaning.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 3, row.grade);
        sqlite3_bind_text(insert, 4, row.accent.c_str(), -1, SQLITE_STATIC);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    ok = ok && sqlite3_exec(db, "commit;", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        std::fprintf(err, "writing %s failed: %s\n", tmp.c_str(), sqlite3_errmsg(db));
    sqlite3_close(db);
    if (ok)
        fs::rename(tmp, path, ec);
    if (!ok || ec) {
        if (ec)
            std::fprintf(err, "cannot move %s into place: %s\n", tmp.c_str(), ec.message().c_str());
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

GradeTable countByLengthAndGrade(const std::vector<RawRow>& rows) {
    GradeTable table;
    for (const RawRow& row : rows) {
        auto& counts = table[static_cast<int>(row.word.size())];
        ++counts[std::clamp(row.grade, 0, kGradeCount - 1)];
    }
    return table;
}

void printGradeTable(const GradeTable& table, std::FILE* out) {
    std::fprintf(out, "letters");
    for (int g = 0; g < kGradeCount; ++g)
        std::fprintf(out, " %6s%d", "g", g);
    std::fprintf(out, " %7s\n", "all");
    std::array<int, kGradeCount> totals{};
    for (const auto& [length, counts] : table) {
        std::fprintf(out, "%7d", length);
        int sum = 0;
        for (int g = 0; g < kGradeCount; ++g) {
            std::fprintf(out, " %7d", counts[g]);
            sum += counts[g];
            totals[g] += counts[g];
        }
        std::fprintf(out, " %7d\n", sum);
    }
    std::fprintf(out, "%7s", "all");
    int sum = 0;
    for (int g = 0; g < kGradeCount; ++g) {
        std::fprintf(out, " %7d", totals[g]);
        sum += totals[g];
    }
    std::fprintf(out, " %7d\n", sum);
}

}  // namespace wordlist
