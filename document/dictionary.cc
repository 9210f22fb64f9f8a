// The fixed dictionary of the text coding.
//
// The entries were chosen by encoding a few megabytes of English documentation
// (licences, program manuals, READMEs, a programming book) with a greedy
// longest-match coder and keeping the set of strings that made the output
// smallest. Common words carry their surrounding blanks (" the ", "and ") and
// frequent word pieces stand alone ("tion", "ing ", "er"), so that the coder
// finds a long match at most positions of ordinary prose.
//
// Entries are grouped by length; within a group the ones that save the most
// come first. The codes are part of the stored document format: never reorder
// or edit entries without rebuilding every document.

#include "document/dictionary.h"

// The position alone gives an entry its code: index i expands code 127 + i, and the trailing
// numbers must stay in step. Code 207 is index 80, the first entry after the 42 of two and the 38
// of three characters. Shorter strings are padded with zeros. The six-character entries are
// spelled as character lists because a literal would need a seventh position for its NUL; they
// have no terminator, so readers must go by length. The header's extern declaration gives this
// const table external linkage; without it the definition would be local to this source.
const std::array<DictionaryEntry, kDictionarySize> Dictionary = {{
    // Two characters.
    {2, "e "},                              // 127
    {2, "s "},                              // 128
    {2, "t "},                              // 129
    {2, "in"},                              // 130
    {2, "re"},                              // 131
    {2, ", "},                              // 132
    {2, "at"},                              // 133
    {2, ". "},                              // 134
    {2, "ar"},                              // 135
    {2, "a "},                              // 136
    {2, "or"},                              // 137
    {2, "de"},                              // 138
    {2, "er"},                              // 139
    {2, "an"},                              // 140
    {2, "on"},                              // 141
    {2, "y "},                              // 142
    {2, "us"},                              // 143
    {2, "se"},                              // 144
    {2, "th"},                              // 145
    {2, "al"},                              // 146
    {2, "en"},                              // 147
    {2, "st"},                              // 148
    {2, "it"},                              // 149
    {2, "d "},                              // 150
    {2, "ac"},                              // 151
    {2, "le"},                              // 152
    {2, "es"},                              // 153
    {2, "ou"},                              // 154
    {2, "ic"},                              // 155
    {2, "ex"},                              // 156
    {2, "as"},                              // 157
    {2, "di"},                              // 158
    {2, "lo"},                              // 159
    {2, "ch"},                              // 160
    {2, "l "},                              // 161
    {2, "am"},                              // 162
    {2, "il"},                              // 163
    {2, "ad"},                              // 164
    {2, "Th"},                              // 165
    {2, "' "},                              // 166
    {2, "su"},                              // 167
    {2, "un"},                              // 168

    // Three characters.
    {3, "ed "},                             // 169
    {3, "to "},                             // 170
    {3, "in "},                             // 171
    {3, "is "},                             // 172
    {3, "es "},                             // 173
    {3, "of "},                             // 174
    {3, "or "},                             // 175
    {3, "er "},                             // 176
    {3, "ter"},                             // 177
    {3, "com"},                             // 178
    {3, "con"},                             // 179
    {3, "as "},                             // 180
    {3, "it "},                             // 181
    {3, "ly "},                             // 182
    {3, "be "},                             // 183
    {3, "ver"},                             // 184
    {3, "en "},                             // 185
    {3, "an "},                             // 186
    {3, "ch "},                             // 187
    {3, "al "},                             // 188
    {3, "pro"},                             // 189
    {3, "abl"},                             // 190
    {3, "by "},                             // 191
    {3, "ple"},                             // 192
    {3, "age"},                             // 193
    {3, "s, "},                             // 194
    {3, "ist"},                             // 195
    {3, "ect"},                             // 196
    {3, "ts "},                             // 197
    {3, "whi"},                             // 198
    {3, "if "},                             // 199
    {3, "hav"},                             // 200
    {3, "so "},                             // 201
    {3, "If "},                             // 202
    {3, "cod"},                             // 203
    {3, "typ"},                             // 204
    {3, "tim"},                             // 205
    {3, "ign"},                             // 206

    // Four characters.
    {4, "the "},                            // 207
    {4, "ing "},                            // 208
    {4, "and "},                            // 209
    {4, "for "},                            // 210
    {4, "tion"},                            // 211
    {4, "file"},                            // 212
    {4, "are "},                            // 213
    {4, " of "},                            // 214
    {4, "ment"},                            // 215
    {4, " is "},                            // 216
    {4, " to "},                            // 217
    {4, "not "},                            // 218
    {4, "can "},                            // 219
    {4, "you "},                            // 220
    {4, "name"},                            // 221
    {4, "form"},                            // 222
    {4, "from"},                            // 223
    {4, "pres"},                            // 224
    {4, "func"},                            // 225
    {4, "faul"},                            // 226
    {4, "ight"},                            // 227
    {4, "turn"},                            // 228
    {4, "numb"},                            // 229
    {4, "ribu"},                            // 230

    // Five characters.
    {5, "that "},                           // 231
    {5, " the "},                           // 232
    {5, "ation"},                           // 233
    {5, "with "},                           // 234
    {5, "this "},                           // 235
    {5, "will "},                           // 236
    {5, "value"},                           // 237
    {5, "sion "},                           // 238
    {5, "ould "},                           // 239
    {5, "progr"},                           // 240
    {5, "when "},                           // 241
    {5, "feren"},                           // 242
    {5, "line "},                           // 243
    {5, "outpu"},                           // 244
    {5, "ding "},                           // 245
    {5, "your "},                           // 246
    {5, "ollow"},                           // 247
    {5, "ibrar"},                           // 248
    {5, "figur"},                           // 249

    // Six characters.
    {6, {'o', 'p', 't', 'i', 'o', 'n'}},    // 250
    {6, {'.', ' ', 'T', 'h', 'e', ' '}},    // 251
    {6, {'s', 'p', 'e', 'c', 'i', 'f'}},    // 252
    {6, {'d', 'i', 'r', 'e', 'c', 't'}},    // 253
    {6, {'s', 'y', 's', 't', 'e', 'm'}},    // 254
}};
