#pragma once

#include "TestSupport.h"

#include <QByteArray>
#include <QList>

#include <vector>

namespace testing_support {

// A password file and what the line rules make of it, for every level that reads one: the line
// rules alone, the sorted list, the window. Each case is also a seed of the line-list fuzz
// target, in a file named after it.
struct LineRuleCase
{
    const char* name;
    QByteArray file;
    QList<QByteArray> lines;  // in file order
    QList<QByteArray> sorted; // as the list holds them and a save writes them
};

// Each line followed by CR LF: what a save writes.
inline QByteArray crLf(const QList<QByteArray>& lines)
{
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + "\r\n";
    return text;
}

inline const std::vector<LineRuleCase>& lineRuleCases()
{
    static const std::vector<LineRuleCase> cases{
        {"crlf", "a:1\r\nb:2\r\n", {"a:1", "b:2"}, {"a:1", "b:2"}},
        {"lf_no_final_break", "b:x\na:y", {"b:x", "a:y"}, {"a:y", "b:x"}},
        {"cr_only", "b\ra\r", {"b", "a"}, {"a", "b"}},
        {"lf_cr", "a\n\rb", {"a", "", "b"}, {"", "a", "b"}},
        {"cr_cr_lf", "a\r\r\nb\r\n", {"a", "", "b"}, {"", "a", "b"}},
        {"empty_line_between", "b\r\n\r\na\r\n", {"b", "", "a"}, {"", "a", "b"}},
        {"mixed_breaks",
         "d:4\r\nc:3\nb:2\ra:1\n\re:5\r\r\nf:6",
         {"d:4", "c:3", "b:2", "a:1", "", "e:5", "", "f:6"},
         {"", "", "a:1", "b:2", "c:3", "d:4", "e:5", "f:6"}},
        {"only_break", "\r\n", {""}, {""}},
        {"only_breaks", "\r\n\n\r\r\r\n\n\n\r\n\r", QList<QByteArray>(9), QList<QByteArray>(9)},
        {"empty", "", {}, {}},
        // A NUL ends the text.
        {"nul_inside", bytes("b:1\r\na:2\0z:9\r\n"), {"b:1", "a:2"}, {"a:2", "b:1"}},
        {"nul_first", bytes("\0a:1\r\n"), {}, {}},
        {"nul_after_cr", bytes("a:1\r\0\nb:2\r\n"), {"a:1"}, {"a:1"}},
        {"only_nuls", QByteArray(4096, '\0'), {}, {}},
        {"blanks_and_tabs", " a \t\r\n", {" a \t"}, {" a \t"}},
        {"eight_bit",
         "\xfc:1\r\nM\xfcller:x\r\n",
         {"\xfc:1", "M\xfcller:x"},
         {"M\xfcller:x", "\xfc:1"}},
        // Letter case is ignored; lines that compare equal keep their order in the file.
        {"letter_case",
         "B:1\r\na:2\r\nA:1\r\na:1\r\n",
         {"B:1", "a:2", "A:1", "a:1"},
         {"A:1", "a:1", "a:2", "B:1"}},
        {"duplicates", "a:1\na:1\n", {"a:1", "a:1"}, {"a:1", "a:1"}},
        // The mark is three bytes of the first line, a UTF-8 line, where it weighs nothing.
        {"utf8_bom",
         "\xEF\xBB\xBF"
         "c:1\r\nj:5\r\nh:4\r\nb:3\r\n",
         {"\xEF\xBB\xBF"
          "c:1",
          "j:5", "h:4", "b:3"},
         {"b:3",
          "\xEF\xBB\xBF"
          "c:1",
          "h:4", "j:5"}},
        // Each line is the text it is: "ü" in UTF-8 and in Windows-1252 sort alike, and bytes
        // that are neither stay as they are.
        {"utf8_and_windows1252",
         "mz:1\r\nm\xfcller:x\r\nM\xc3\xbcller:x\r\nma:2\r\nm\xc3ller:z\r\n",
         {"mz:1", "m\xfcller:x", "M\xc3\xbcller:x", "ma:2", "m\xc3ller:z"},
         {"ma:2", "m\xc3ller:z", "m\xfcller:x", "M\xc3\xbcller:x", "mz:1"}},
        // A blank and punctuation sort before letters, and "ä" with "a".
        {"non_des_entries",
         "# von Hand eingetragen\n"
         "carl:{SHA}qUqP5cyxm6YcTAhz05Hph5gvu9M=\n"
         "bert:$2y$05$c4WoMPo3SXsafkva.HHa6uXQZWr7oboPiC2bT/r7q1BB8I2s0BRqC\n"
         "anna:$apr1$r31.....$HqJZimcKQFAMYayBlzkrA/\n"
         "\xe4nne:$6$rounds=5000$salz$abc/def.ghi\n"
         " dora:klartext \t\n",
         {"# von Hand eingetragen", "carl:{SHA}qUqP5cyxm6YcTAhz05Hph5gvu9M=",
          "bert:$2y$05$c4WoMPo3SXsafkva.HHa6uXQZWr7oboPiC2bT/r7q1BB8I2s0BRqC",
          "anna:$apr1$r31.....$HqJZimcKQFAMYayBlzkrA/", "\xe4nne:$6$rounds=5000$salz$abc/def.ghi",
          " dora:klartext \t"},
         {" dora:klartext \t", "# von Hand eingetragen",
          "anna:$apr1$r31.....$HqJZimcKQFAMYayBlzkrA/", "\xe4nne:$6$rounds=5000$salz$abc/def.ghi",
          "bert:$2y$05$c4WoMPo3SXsafkva.HHa6uXQZWr7oboPiC2bT/r7q1BB8I2s0BRqC",
          "carl:{SHA}qUqP5cyxm6YcTAhz05Hph5gvu9M="}},
    };
    return cases;
}

} // namespace testing_support
