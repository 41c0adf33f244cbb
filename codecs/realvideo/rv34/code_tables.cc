// The codes of coded-block patterns and coefficients, as the length of each symbol's code.
#include "codecs/realvideo/rv34/code_tables.h"

namespace vorlex::realvideo::rv34 {
namespace {

// clang-format off
constexpr qrvxxt_vlc_set kSet0 = {
    .patterns = {
      {
        "8aaaaabaabaaaaa6ccdcdcdbdddcdcc8edgdfdgcgggegdeacdccdddcddccdcc8deeceeecefecedd8gggcgggdgggdgee9egddgggefged"
        "ffeaggedgggdgggdgfeagggbgggcgggcggf9cdddcceccedcccc8eegedcecefeddcd8gggfgdgdgggfgdfaegeeeefdegedddd9gggegegc"
        "ggededd8gggegegdgggegee9gggggggggggeggeagggegggdgggegfe9gggdgggcgggdgff8egggeegegggfddeaggggfdgdgggggdeagggg"
        "gbgcgggggcg9gggggggfgggggeeagggggfgdgggfgde9gggggdgcgggggde8ggggggggggggggfbgggggggegggggge9gggegfgbgggegee8"
        "cdddddeccdccccc8eegefegdefededd9gggfgggegggegegaefeefefdeedcddd9fgfegggdfgecedd8gggegggdgggdgee9gggggggfggdd"
        "ggeagggegggeggfdgee9gggcgggdgggcggf8deeeeegddeedccc8gggefegdfgeddcd8gggggegegggegde9fggfgfgdegedddc8gggegefc"
        "ffecdcc7gggegegcgggdgdd7gggggggeggeeged9gggegggdggecgdc7gggcgggbggfcgdd6gggggggfgggfddeagggggegeggggede9gggg"
        "gdgdgggggce8gggggggegggeedd9gggggegdgggdecc7gggggdgcgggdecd6gggggggggggggfe9gggggggdgggdfdc7gggdgegbgggcgcc5"
        "egfggggfefeededagggggggggggegegagggggggggggggggbggggggggegeefedagggggggfggedgee9gggggggggggeggf9ggggggggggcd"
        "ggdaggggggggggddggd9gggegggeggfcgge8ggggggggegfeddd9gggggggegggeedd9gggggggggggggef9gggggggffgeeedd9gggggggd"
        "ggecdcc7gggggggdgggdgdd7ggggggggggddged9gggfgggdggdcedc6gggdgggcggeafcc5ggggggggggggcdd9gggggggegggfdcd8gggg"
        "gegeggggfce8gggggggggggeddd8gggggggdggfdcbc6gggfgegcgggcdac5ggggggggggeedec8gggggggdggdcdca5gggdgdgaggdadaa1",
        {"-334355525464666", "-344345535454553", "-444455445454442", "-665656466544441"},
      },
      {
        "277878987988889769aaaabaabbbabb99bcccdeddeedddeb6a9aabbbababbbb969aaabcbacbbbbb89bcccdddceedddda9dbddeeddedd"
        "eeec9cccceeddedddedb8ccbceecdeedddeb6aab9acbacbbabb97aababcbbcbbbbb99cddcceddeededeb8bbcbcccbdccccca7aababcb"
        "acbbbbb89bccccdccddcdcdaaddeeefeefefeeec9ccdcdedcddcddda9ccccdeccedcddda9cddbdeddeeecddbacddcceddeeeddebadee"
        "dcfdeeeefdebbeeedefeeffedeecadcdcceddedddddaacdddcecdeeddddadfggffggfgfggggebeeeeefeeffeeefbadddddecdeedddda"
        "6aababcbacababb98bbcbcdcbccccccabdeedefedffeeefc7bacbcccbcbcbcca7aababcbbcbbbbb9acddcdeddedddddaadcedeeedece"
        "feebaccccdeddedcddda9cdddeeddeedddda7aababcbaccb9bb97abbabcbaccbbbb9acddddfddeddddda8bbbbbcbbccbbcb9699a9aaa"
        "9baa9aa78abbbbcbbccbbbb8addddeeddedddddb8bbbbccbbcbbbbb88bbbbccabccbbbb8adddcdedceeeaddbaccdcdeccdddccdabdee"
        "ddeddfeddddaacddcdeddeedcddb8bbbbbcbbccbbbb89bccbbcbcccbcbb8cfeeeffeeffeeefcacccccdccddcccc99bbbbbcabccbbbb7"
        "addddefedeeecefcbeeeeffeefffeffcdgggfgggfggggggeaddedfeedfdeeeecadddddeddeddddebceeeeffeeffefeecbeefeffeefce"
        "fgfcbddedeeeeeddeeebbeeeeffeegedeeebadddceeecfeebddcacdecdeddeedcddbceefefgfffffeefcadddcdeddeddcddb9bbcbccb"
        "bccbbbb9acccccdccddcdcc9bddfeefeefeeeeebacccccdccdbbccc89ccbccdbcccbcbb8addecefedffeaddbbdeddeeddeeebddbceee"
        "eefefgfeddebbededefedfeebddb9cccbcdbcdcbabb8acccccdbcccbbbb8cfefefgffffeeeecacccccdbcdcbbbb88aaaaab9aba9a995",
        {"-234256736574788", "-334345535463565", "-334345535454554", "-444455445544442"},
      },
    },
    .first = {
        "-9696a897b8b9b9aegdedecb5b7a8a898c8b9c9aegcddebbae9bbdaabf9bcdaafgccdeb96b7a7a898c9b9b9aegdddebb7c8b8b999d9b"
        "9c9aegcdcebabeacbdaacfaccdaafgccdea9aebd9caabfcdacaaegdecdbabebdacaacfbdacaafgddcdb9dgcdcda9egcdcda9ggccdda7"
        "4a697a898c9b9b99egdddebb6b7a8b899c9b9c99egcddebaae9bbd99be9bbda9egbcdea96b8a7a899c9b9b99egddcdba8c8a8b999c9b"
        "9b99egcdcdbabeabbd99beabbd99egbcdea8aebc9caabebdacaaegdecdb9bebcacaabebcaca9egddbca9dgcdcda9dgbcbda8fgcccc97"
        "8c8b9c9aaeacbdaaggeeeecb8d8b9caabeacbdaaggdeeecbbe9cbdaacfacceaafgcceeb99d9b9caabeacacaafgeedecb9d9bacaaaeac"
        "acaafgdddebabfacbdaabfaccda9fgbcdea9bfbdacaacgcdbdaaggeecdb9bfbdadaacfcdacaaegddcda9dgcdcda9dgbcbda9egbccc97"
        "afacbdaacgcdcdbaggeeefcaaeacadaacfbcbdaaggedeeb9beabbc99cfabbd98ggccdda7afacadaacfbcbdaaggedeeb9aeacacaacfbc"
        "bdaaggdddeb9beabac98be9bbc98egabcd97bfbcaca9dgbcbca9ggddcda7bfacac98cfbcac98egccbc97beabac87be9aab86cf999a74",

        "-637376759697988gggggggb385868777b7a8a89ggggggea8g7bag99bg9egga9ggggggga385858777b8a8a89gggggggb6a797a888b8a"
        "8b88ggggggbaag9dbga9bg9bgga9ggbgggb99gab8b99bgcgagaagggggggaagbgagaabgbgaga9ggggggb9ggggggb9ggggggb9ggbggg97"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg",

        "285969888c9b9baaggegegec5a698a899c9bacaaggeffgdcad9cbcaacfbccdbaggfefgdc6a8a7a899dabacaaggegegdc7b8b9b99adab"
        "aca9ggeeefcbbebcbdaacfbdcdbaggegffdbadbcacaacfcdbdbbggfgefdbbebdbcbacgcdcdbaggfgdfcbdfcddebbegdddebbggfeffca"
        "386979888c9b9b99ggfffgdc6a798a889c9baca9ggeeefdbad9bbcaacebccdbaggeeffdb6a8a7a89acababa9ggefefdb8b8a9b999d9b"
        "ab99ggdeeecabeacbcaacebccdaaggdeffcaadbcacaacecdbdbaggfeeecbbebcacaacfccbdaaggefdecadfcdcdbadgcdcdbaggdedfb9"
        "6a8a8b9abdbcbdbaggggggdc8b9b9baabebcbcbaggffggdcbeaccdbadgcddebbggfgggdc8c9b9baabebcbcbaggggggdc9cabacaabebc"
        "bdaaggfeffdbcebdcdbacfbcddbaggefgfdbbfcdbdbadgdecebbggggffdccecdbdbadfcdbdbaggffdfdbdgddddcbdgddddbaggdfeec9"
        "9dacbdbbdgdedecbggggggecaebdbdbadgdddecbggggggecbfbdcdbaegcddecaggfgggdbaebcbdbadgcdcecbggggggecbebcbdbadfcd"
        "cdbaggffggdbcfcdcdbadgcdddbaggeegfdacfcdcdbaegdedecbggggfgdbcgcdcdbadgddcebaggfgefdacfcecdbadgcdcdbaggdedeb8",

        "-a5a7c9b8d9cadbcggeffgde5c6b9dab9e9cbebcggeffgddaf9ccgbccgaddgbcggdefgdc6c8b8cab9eacadbcfgefegdd8d9cadacae9c"
        "beacfgdfegddbgaddgbccgbddgbcggdefgccagceaebccgdebeccggfgefddbgcebebccgcebebcggefdfdcegdedgccegdedgccggeeefcb"
        "2a6a7c9b8c9badabfgefegdd5c6b9dab9d9badabfgdeegdd9f8ccfbbbgacdfbbfgdefgcc6c8b8c9b9e9cadabfgefegdd7d8b9dab9e9c"
        "adabegdedgccbgaccfbbbgaccfbbfgcdegcb9fbd9dbcbgceaebcggefdfccbgbeaebcbgcdbebbfgefdeccdgcedfbbdgcedfbbggdedfba"
        "5c7b8dab9d9caebcggefegdd7d7b9dab9e9cbebcggeeegdd9f8ccfbcbgacdgbcggdefgcc7d8c9dabaeacaebcggefegdd8e9cadab9e9c"
        "aeabfgdeegccbgaccfbcbgaccfbbfgceegcbagbd9ebccgcebebcggegefdcbgbeaebcbgcebebbfgefdfccdgcedfbbdgcecebbfgcddeba"
        "6d8b9dabaeacadabfgdddecb7d8b9d9bae9badabfgdddebb9e8bad9abf9bbd9afgcddea97d8b9d9baeacadabfgdddebb8d8b9d9a9e9b"
        "ad9aegcddeba9e8bad99ae8bad99egbccea99e9c8c9abfacad9afgddcdba9e9c9c9aaeac9c99egcdbda9ae9bac88ae9bac88ce9aab87",
    },
    .further = {
      {
        "-5a36a78946a67988988989999836a46a77957a67977878988988768a68a78978a78a888899889987789789777889789777888777765",
        "-5a36a78a47a67a88a89a99a99926a47a78957a67a88989a88999868b68a78a68b78a88989a99a99978a78a78878a789788889888777",
      },
      {
        "-5b36b89b36a67b99b79b99baab26a47a79b47b67a99b79b89aaaa58b68b89b68b78b99b8ab99baaa89b89b99a89b89b99a89a99a998",
        "-4a36a78b36a57a99b9ab9abbbb26a46a78a47a67a89a89b99baab68b68b89b79b78b99b9acaacbbb89b89b99b9ab9ab9ababcaacaaa",
      },
    },
    .escape = "133445666777889999aaabbbaaacdeff",
};

// For entropy_qp 10 to 15. A character's position is its symbol, and a leading '-' leaves symbol 0
// without a code, so that table never yields it. The lengths in a string must fill the code space
// exactly, as qrvxxt_huff_tbl demands. Take "-434345435453555": four codes of 3 bits, five of 4
// and six of 5 make 4/8 + 5/16 + 6/32 = 1. Symbols 2, 4, 8 and 12 get 000 to 011, symbols 1, 3, 5,
// 7 and 10 get 1000 to 1100, and the rest 11010 to 11111. One length can't change alone.
constexpr qrvxxt_vlc_set kSet1 = {
    .patterns = {
      {
        "ccb9bab9bba99895edebebdaedcacab6gdgcgcgbgegcfcd8eecbecdaddbacba6gfebgdeafedadbb7gggbgegbggfcfdd8ggdcggfcggcb"
        "fdc8ggebgggbggebfed8ggfagggaggfbgee8eeecdbdaddcbbaa6gfgddbebfedbcab7gfgegbgbgggdgcd8ggedfdebefdbdbb7ggfdfdeb"
        "gfebdbb7gggdgdgbgggcgcd8gggegggdggedfed9gggdgggcggecfdd8gggcgggbggfcgdd7ggggdcgcggedcbc8gggfebgbgggdebd8gggg"
        "fagbgggefbd8gggggegdggeeecd9gggfgdgcgggdecd8gggegcgbgggdfcd7gggggggegggfged9gggggggcgggegdd8gggegegagggdgdd7"
        "eedcdcdbcdbabaa6ggfdgdfbeedbdbb7gggegegcgggdgde9ggddfeebdebbcbb7ggfcgefbeecbdbb7gggdgegcggecgdd8ggeegggdggcb"
        "fdc8ggfdgggcggdbgdc8gggbgggbggebged7ggfdedebeecbbab7gggdecfbfedbcbb7gggegdgcgggdecd8ggfdfeeceecbcbb7ggecfdeb"
        "fedbcbb6gggdgdgbgfebebc6gggegggdggdcedc8ggfdgefbggdbecb6gggcgefbggdaecc6gggggegdggedcbc8gggggdgcggfddbc8gggf"
        "gcgcgggeebd7gggggfgdggeddcc8gggefdfbgfecdbb6gggegcfbggfcebc6gggggggdggfdedc8gggegegcggecdcb6gggdgdfaggebebb5"
        "ggfegggdeeccccc8gggfgggeggededd9gggggggegggegdf9ggefgggeegccddc8gggegggdgfdcecc8gggggggdggecgdd8gggfgggeggbb"
        "fec8gggegggdggcbfdc8gggdgggcggdagdc7gggggfgdegddccc8gggfgegdggeddcc8gggggfgdgggdfce8gggfgggdegdcccb8gggegegc"
        "eedbdbb6gggegegcgfebebc6gggfgggeggccedb8ggfegggcgfcbdcb6gggdgegbgedaebb5gggggggeegfdbbb8gggggfgdgggdcbc7gggg"
        "gdgcgggddbd7gggggggdggedccb7gggfgefcgedccbb6gggegdfbgeebdab5gggggggdggdcccb7gggegefcgfcbcba5gggdgdeagec9ca93",
        {"-434345435453555", "-444445445443443", "-444445445554442", "-565556466545441"},
      },
      {
        "2667678778787885589999caabaaabb89adcdcfddededdeb5a9aaacaacabbbb869a9abcaacbbabb89bcbcdecdeecdddbadbceefddfcd"
        "eeec9cccddfddeddedfb8bcacdecdeedddeb59aa9acbacbb9bb96aabaacbbcbbbbb99bddcbecdfddedeb8bbcbcdccdcdccca7aababcb"
        "bcbbbbc99cccccecdedddddbbedffggffgffggfdacdddefddeddeeeb9cccddecdeedddeb9dddbcfddfeebdebadddccfddfeeddebacdd"
        "cbecdfddddebbeffdegeeggeeffdadddcdeddeeeddebacdddceddeeddddbdfgggggggggggggfcfffefgefggfgffdacccddecdedddddb"
        "6aababcbacbbabb98bccccdccdcdcddabdfefegefggefffd7bacbbdbbdabccca7bbbbbdbbdbcccc9acddddfdefeeeefbadceeefddfcd"
        "ffecadccddfedfddeeebaddcdefddfddeeeb7abbabcbaccc9bc97bbbbbdbbdccbcc9acedddgdegeeddeb8bbcbcdccdccccca699a9aba"
        "abaaaaa88bbbcbdbcdcccccabedeeegeegeeffec9cbcccdccdccccca8bbbbbdbccccccc9adedbdeedffeadebadddcdeddeeedddbaded"
        "dcfdefeeedecbeeeddfeefefdeec9bccbbdccdccccca9bcccbdbcdcccccadffgfggfgggfffgeadddddeddedddddb8bbbbbcbbccbcbc9"
        "beefeffedfefcefdcfffffgffgggfgfdeggggggggggggggfbedfeegeegdefefcbedeeegfegeefffcdffffggfgggfgggdbedeeefeegce"
        "ggecbeeeefgfegdegfecceeeeegefgeeeffcbeeedegfdgffbeecbeefeegeefeedffcdfgfffgfggggffgdbeeeeefeegeeefec9cccccdc"
        "cdcdcccabdddddeddededdebcfefffgfegeeggedacccccecddccdddaaccccceccdcccccaaeeecegedgggadecbeeedegeegfecdecceee"
        "eegeegffeefcceffefgeffffdfec9ccccddccddcbccaacccccdccdcccccadffffgggggggfgfdaccdcddcdeddcdda7aaaaabaabaaaaa7",
        {"-234256736574788", "-334345535463565", "-334345535454554", "-444445445544452"},
      },
    },
    .first = {
        "-a5a6b8a7c8b9c9aegdddecb5c6a8c9a8d8b9c9aegcddebb9f8cbeaabg9cceaaegbcdeba5c8b7b9a8d9b9c9aegcddebb7d8b9c9a9d9b"
        "9c9aegcdcdbabfacceaacgacceaaegbcdea9afbd9daabfcdacaaegdecdbabgbdadaabgbdadaaegdecdb9dgcdcebaegcdcea9ggcddda8"
        "3b6a7b9a8c8b9c9aegdddebb5c6a8c9a8d8b9c9aegcddeba9e8bbeaabf9bceaaegbcdeb96c8b7b9a8d9b9c9aegcdddba7d8b8c9a9d9b"
        "9c99egcdcdbaaf9cbeaabf9bbda9egbcdea99fbd9caabfbd9caaegdecdbaafbdadaabfbdacaaegcdbca9dgcdcea9dgbccda9egbccd98"
        "7d8c9dabaeacbdbbggdeeecb8e8c9daaaeacbdaaggddeecbaf9cbeaacgacceaaggcdefba8e9c9dabafacadabggdeeecb8e9c9daaaeac"
        "adaafgdddebaafacceaabg9cceaaegbcdea9bgbdadaacgcdadbafgeecdbabgbdadaabgcdacaaegdebdb9dgcdceaacgbccda9egbcbc98"
        "agadbebbcgbdcebbggedeecaafadadabcgbdbdbaggedeecabf9cbda9cgaccda9ggccdea8agadaebbcgbdcebaggedeeca9f9cadaabgac"
        "bdaaggdddeb9af9bbd99bf9bbd98egabdda8bgbdada9dgbdbda9ggdddda8bgacada9bgbcac99fgcdbca8bgacbc98bf9bac97df99aa75",

        "-73849785a7a8b89ggggggba2a497a787g7a9g89ggggggba8g7aag98ag9bgg99ggggggb93a696b887g8a9g99ggggggba5g7a8b888g8a"
        "9g88ggbggga99g9bbg99bg9bbg98ggaggga98gag8ga9cgbgaga9ggggggcaagbgaga9bgbgaga9ggggggb9gggggga9ggbggga9ggabbg97"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg",

        "29696a898c9b9caaggeeffdc5b7a8b999d9bacaafgeeegcbae9bbdaacfaccdbaggefefcb5b8a7b999d9c9caafgdedgcb7c8b9b9a9d9b"
        "ac99ggdedebbaeacbdaabgbccdaaggdedecbaebdadabcgcdacbbggefdecbbfbdbdaacfcdbdbafgefdfcbcgcdcebbdgcdcebaggdedeba"
        "3a697a899c9bac9afgeeeecb6b7a8a999d9bac99fgdeefcbae9bbcaaceacbdaafgdeegcb6b8a7b999d9b9c99fgeedecb7b8b8b999c9b"
        "9c99fgdddebaadacbdaabfacbdaaegcddebaaebc9caabfbdadaafgeedecbaeacacaabfbcacaafgdecebacgbdcebacgcdbdaafgceceb9"
        "7c9b9caabebcbdbbggfgfgdc8c9b9caabebcbdaaggeffgdcbeacbdaacgbdcebaggefegcb8d9b9caabebcbdaaggffefdc9d9c9caabeac"
        "acaaggefeecbbfbcbdbacgbccdbaggdfefbbbgbdadbbcgcebdbbggefefdbbgbdbdbacgcdadbaggeececacgcecebbdgcecebafgceceb9"
        "9ebdbdbbdgcedecbggggggec9eacadbbcgcddebbgggggedcafbdbebadgcdcfbaggegfgdbaeadbebbdgcdcebbggggfgdcaeacadabcfcd"
        "cdbaggeeffdbbgbdbebacgbdcebaggdeefcabgcdbebadgdecebbggfgffcbbgcdbebadgcdbebaggefdecacgceceaacgbdbeaaegbdcda8",

        "-b5b7dac7d9daecdggfgggff4d6caebc8e9dbfcdggfgfgfe9g9ddgcdcgaeegddggegggee5d8d8dbc9eadaecdggfgfgef7e9daebd9fad"
        "becdggegfgeebgbedgcdcgbeegcdggefggedagcfafcecgdgbfdeggggegeebgcfbgcdcgdfcgcdggggegeeegdfegddegefegddggfgfgdd"
        "2c6b7dac7d9caebcggfgfgef5d6c9dac8e9dbebdggegfgee9g8dcgbdbgaddgcdggdfggdd5d8c7dac8eadaebdggegfgee7e8c9ebc8e9d"
        "aebcfgefegdebgaddgcdbgaddgcdggdffgdd9gcf9ebdbgdfbecdggfgegeebgcebfcdbgcebfcdggfgegdddgdfdgcdegdfdgccggefegcc"
        "4d7c8ebc9eadbecdggfgggff6e7caebc9fadbfcdggfgggee9g8dcgbdcgaedgcdggegggee6e8d8ebd9fadbecdggfgggee7f9daebd9fad"
        "bebdggegfgeeagadcgcdbgaddgcdggdefgdd9gce9ebdcgcfbfcdggggfgeeagcfbfcdbgcebfcdggegdgdddgdfdgcddgcedgccfgdedgcc"
        "6e8d9eacafacbebcggeeegdd7f8d9eacafadbebcggeeegdc9g8cbeabbgadbeabggdeegcb7e9d9eacagadbebcggeeefdc7e9d9eac9eac"
        "aebcfgdeefcc9f9cbeabaf9cbeabegbddfbb9gad9eabbgbdaeabggefdfcc9gad9dabafadadabegdecebbbgadbd9abeacad99dfabbc98",
    },
    .further = {
      {
        "-5a46a78a46a67988988989999926a46a77957a67977978988998868a68a78968a78a88989a88999888a78978878a789778889888776",
        "-5a36a78a47a67a89a89b89aaaa26a46a78a47a57a88a89a89a99957b68b78b68b78a89a89b99aa9a78a78a89a89a89a88a99a99a999",
      },
      {
        "-5c47c8ad47c68caac89caacccc16c47c89c47c68b9ac89c9abbbc68c79c9ad69c89caac9acaacccc8ac9acaac8ac9acaab9acaabbaa",
        "-5b36b89c47c67c9adabdabecde16b47b89c57b68c9adabeabdcce68c79d9ae7ad8acbbdbdebceddf9ac9beabebbdabdbcecefddedde",
      },
    },
    .escape = "123556677889aaabbbccdddddddegggg",
};

// For entropy_qp 16 to 19. Sets can't stand in for one another, however alike they look: in the
// escape strings symbol 3 has 5 bits in kSet1 but 4 here. The bits 11100 are that whole symbol
// there, while here 1110 is symbol 3 and the last 0 is already the next code, so the wrong set
// puts the reader out of step. Lengths needn't rise with the symbol either. Here escape symbols 22
// and 23 have 16 bits and symbol 24 has 14, so 24 sorts before them and gets 11111111111100.
constexpr qrvxxt_vlc_set kSet2 = {
    .patterns = {
      {
        "aa98989799878774dbc9c9c9cbb9a996fcfbeaeaeddbdbc7dcb9cbc9cca9aa96edcadcd9dcbacba6geeafdeaffebecc8fecbfedbeeba"
        "dcb8fgdbgeebffcaedc8gfeageeagfeaedc7dccbb9c9ccbaa996ddeccacaedcbbaa7gegdebfagfecebc8eedcdcdaddcbbaa7feececda"
        "edcbcbb7gfgdfdfagfececc7fgedgeecffccdcc8ggedgeebffebecc8ggfcgefaggdcedc7eeeddbdbeedcbab8gfgddbebfeedcbc8ffge"
        "eaeagffdeac8gggefdecffdddcc8gggefdebggeddcc8gggegcfbgffdecc8gggggffdggededc9gggegffbggedfdc8gggegeeaggfdecc7"
        "cccbcbcabba99996edecdcdaddcacab7gegdfdgcfeececd8eedbecdbccaabaa7eedcecdbddcacba7gffcgefbgedbecc8ggddgfeceebb"
        "dcb8ggecgeecfecbecc8gfebgffbgfdbedc8eddcdbdacdbaaaa7feeddcdbedcbcab7gfgefcfbgeecebc8efdceddbddbbbaa7eeecedda"
        "edcacaa6gffdgdfbfedbdbb7ggedgfecffcbdcb8ggedgeebfecbdcb7ggfcgeebffdbecb6gffeececdedcbbb8gggeecfcfeeccbc8gggf"
        "ecfcgfeddbc8gggffefceedccbb8ggfeecebeedccbb7gggefcebffecdbc7gggggfgdffecdcb8gggefeecgfdcdcb7gggdgdeagfebdbb6"
        "efddedeccdbbbba8ggfdgegdeedcdcc8gggegegdgefdfdd9ffeefeecdebbccb8fgfdfeeceecbdcc8gggdgffdgfebfcd8ggedgffdeeab"
        "ecb8ggfdggfdfecbedc8ggfdgfgcgedafdc7fffeeefcdeccbbb8gfgefdfceedccbc8gggfgegdgfecebd8ggfegefdeecbcbb8fgfefeec"
        "edcbcbb7gggegdgcfedbdbc7ggfegffdefbbdcb8ggfdgefcfecbdbb7ggfdgegcfedadbb6gggeeefdeeecbbb8gggefegdfeedcbb7gggg"
        "fdgcffecdac7gggeffedeedccbb8gfgegdfceedccaa6gfgegdgbgedbdab6gggfggfdegcccca7gggegeecffcbcba6gggdgdfafedadaa4",
        {"-334344535454555", "-444445435444443", "-444345445444443", "-555556456555441"},
      },
      {
        "166767987978788669aaaacbacbbbbc99adbdcedeeeeeeec6a9aabdbbdacbcc96aaaabdbbdccbcc99bdcdefdegeeeefcadbdeegeefde"
        "ffgc9dcceegeefeefffc8bcbdefddfeedffb6aab9adbadbcacc96aabbadbbdbcccda9cdddcgdefeefefc8ccdcdfedfdeddeb7bbcbcdc"
        "cdcdcdda9cddddgddfeeeffcbfeffgggfgfggggeaddeeegfegffffgd9cdddegedfeeegfcadeebdgeegffcefcadeeccgfegffeegc9cde"
        "dbgdefdeeefcbfggeggggggggggeadeedegfegggefgdaddeddgddeeffefddfgggggggggggggfcgggfggggggggggeacdeddeddedeeefc"
        "6abbabdcbdbcbcca8cddcdeedfeeeefccegfffgfggggggge7bbcccedcebcdddb8bccccedcecddeebbdeeeegffgffgggdaeceefgfdgce"
        "ggfdaddeefgfegeffggcadedeegfegffeggd7bbbacedbeddacda8bccbcedcfddcdebbdeeeegfegfgggge8ccdcdfecfdddeeb6aababdc"
        "bdbcbcc99cddddeddfeeeeecbfefefggggfgggge9dcdddfededeefec9ccccdeddeddddebadfecegeegffcegcaeeedegfegggdegdbdee"
        "edgeegffffgdbfffefggfgggeggd9dddcdfedfeedefb9ccdcceddedeeeebdggggggggggggggfbeeffeggegeffggc9ccdccecceddddeb"
        "beegegggdgegeggdcggggggggggggggeegggggggggggggggbfegefggfgefgggdbfegfgggfgfggggedggggggggggggggebedefegfegce"
        "ggfdbeegefggfgefgggeceefeggfegfffggdbeffdfggegggcffdbfggfgggfgggeggedggggggggggggggfbfegfggggggggggdaddeeegf"
        "egefeefccfegefgffgffgfgdcgegfgggggefgggeaddeedgedgdefffcaddeddgeefeeeefcaefedfgfegggbegcbeegefgffgggdfgdcfff"
        "ffgggggggfgdcgggfgggggggeggdadeedegedgfecegbaddedegeefeedeebdgfggggggggggggebdefeegfegefefgc8bbbbcdcbdbcbcc9",
        {"-234246736575788", "-334336636463665", "-334345535454554", "-444446446544442"},
      },
    },
    .first = {
        "-a5a6b8a7c8b8c9aegdddecb4c6a8c9a8d8b9c9aegcddebb9f8cceabbg9cceaaegbddfbb4c8b6b9a8d9b8c9aegcddebb7d8b9c9a8d9b"
        "9c9aegcdcdbabgacceabbgacceaafgbddebaagbd9dabbfcdacabfgdecdbbbgbdadabcgbdadaafgdecdbadgcddebbegcdcebaggdddeb9"
        "3b6a6b9a8c8b9c9aegddddcb5c6a8c9a8d8b9c9aegcddebb9f8bbeaabf9bceaaegbcdeba5c8b7b9a8d9b9c9aegcdddbb7d8b8c9a8d8b"
        "9c99dgbdcdbaaf9cbeaabf9bbdaaegbcdeaa9gbd9caabgbd9caafgdecdbabgbdadaabfbd9caaegcdbdaadgcdcebadgbdcdaaegbccda9"
        "7e8c9dabaeacbdbbggeeeecc7e8c9dabaeacbdabggddeecbaf9cceaacg9cceaaggcdefcb8e9c9dabafacadabggeeeecb8e9c9dabaeac"
        "adaafgdddecbafacceaabg9cceaaegbcdebabgbe9dabcgceadbbggefdecbbgceadbbbgbdadaafgdecdbadgcedebacgbdcdaaegbcbda9"
        "agadbebbcgbdcebbggedefcbagadaebbcgbdbebbggedeecbbf9cbeaadgacceaaggddeebaagadbebbcgbdcebbggeeeecb9gadaebbbfbc"
        "bdbbggddeecaaf9cbeaabg9bbda9fgbcdea9bgbdadaadgcdbdaaggeeddbabgbdadaacgbdadaafgddcdb9bgbcbda9bfabbc98dfaaab87",

        "-93859785b698b89ggggggba2a497a787g7a9b89ggbgggba7g7aag89ag8abg99ggggggba3b696b887g8a8b89ggfgggba5b798b887g7a"
        "8b88ggbggga99g8bbg99ag8bbg99ggaggga98gab8g99bgbgaga9ggggggba9gagag99agag9g99ggggfga9ggbgggaadgbgbga9ggabbg98"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg",

        "1a6a7b9a8c9c9caaggegefdc5c7a9b9a9d9cadaaggefeedcafaccebbcgbdcebbggegfgdc6c8b8baa9dacacaafgdfdecc7d9b9caa9eac"
        "adaafgdfdecbbfbdcebbcgbdcebbggdfegcbagceadbbcgcebdbbggfgegdcbgcebebbcgcebebbggefdfccdgdfdfccdgcfcfbbggdgdfcb"
        "4b7a7b9a9d9cacaafgefefdc6c7b9b9a9d9cacaafgefefccaf9ccdbbcfbdcebbggdfegcc6c8b8b9a9eacacaaegdedecc8d9b9caa9d9c"
        "9c9aegdedecbbfbdbebbcgadcdbafgcfdgcbafbdadbbcgcebdbbggefdgdcbgbebdbbcgceadbbfgdgcecbcgcecfbbdgcecebbfgdfdfba"
        "7d9cadbbbfcdcdbbggfggged8d9cadbbcfbdcdbbggeffgdcbgbdcebbdgcedfcbggegfgdc9fadadbbcfbdbdbbggegggdc9eadadbbbebd"
        "bdbbggegegccbgbececbcgbddebbggdfegcbcgcebebbdgdecfcbggggegdccgcebecbcgcfbebbggegdfccdgdgdgccdgcfcgbbegcfcfba"
        "9gbececcdgdfegccggggggedagbececcdgdedgccggfgggdcbgbecfcbdgcedgcbggegggdcbgbececcdgcfdgccggggggedagbebfbbdgce"
        "cecbggegggdcbgbfcfcbdgbedfcbggdgegcbcgcfbfcbegdfcgcbggfgegdcbgcfbfbbdgdgbfbbggegdfcbcgcfcgbbcgbfcebbdgcdbda9",

        "-c6d7ebe8eaebfdfgggggggg5e7dagce9gaecgdgggggggggag9eegdgcgbgggeggggggggg5e9e8ece9gbebgdggggggggg8gaebgceagbf"
        "cgdgggggggggcgcgegegdgcgfgegggggggggagdgbgegdgegdgegggggggggcgegdgegdgegdgegggggggggggggggegggfgggeggggggggg"
        "1c6c8ebd8eadbedegggggggg5e7daebe9gaecgdfgggggggg9g9edgdecgbfegdggggggggg5e9d8ece9gbebgdegggggggg7f9eagce9gae"
        "bgceggggggfgbgbfegdfcgbfegdeggegggegagdgagdgcgegcgdgggggggggbgdgcgdgcgdgcgdgggggggfgegegggegfgegegegggggggee"
        "4e8d9gce9gbebgdggggggggg6f8dagceagbecgdggggggggg9g9edgdfcgbgegdggggggggg6g9e9gceagbfcgdfgggggggg8gaebgceagbe"
        "cgdfggggggggbgbfegdfcgbfegdeggegggegagdgagdfdgegcgegggggggggbgdgcgdgcgdgbgdgggggfgfgegegfgegegegegeeggegfgee"
        "6g9eagceagbdcgdeggggggee7g9eagcdbgbecgceggggggee9g9ecgbdcgbecgcdggegggde7gaeagcebgbebgceggggggee8gaeagbdagbd"
        "bgcdggegggeeag9dcgbdbgadcgbcggdffgdd9gbe9gbdcgcgcgcdggggfgeeagbeagbdbgceafbdggfgdgddcgbdcgbccgbdbebbdgcdcebb",
    },
    .further = {
      {
        "-5a36a78b46a67a89a88a99aaaa26a46a78a47a67a88a78a889a9958b68a79a68b78a88a89b99aa9989a89a89a89a88a88989a889988",
        "-5b36b79b46b57a99b89b9abbbb26a36a79b47a57a89b89b99bbbb58b68b8ac68b78b9ab9ac9abbbb89b8ac9bc8ac9acabcabcaabbbb",
      },
      {
        "-6d47e9be37d78dbbe8adabddde16c48d9af48d78cbbe8adaaddde59d79dabe6ae8aebbe9bebbddde9ae9bdbce9bd9bebcdacfbbddcd",
        "-5d27g9bg48g79gccgcggcggggg16d48g9bg69g7agddgdfgcggggg79g8bfbdgacgacggdggggegggggccgcgggggdegcdgggggggeggggg",
      },
    },
    .escape = "1234568899aabcccddeeeeggegggeggg",
};

// For entropy_qp 20 to 24. The compiler joins the rows of a long string with nothing between them,
// so a character lost or added in one row shifts the symbols of all rows after it, and a comma
// after a row would start another table. Position alone ties a length to its symbol. In
// "-333346636463665" the six symbols of 3 bits get 000 to 101, symbols 5 and 10 get 1100 and 1101,
// symbol 15 gets 11100, and the six of 6 bits get 111010 to 111111. Symbol 15 thus sorts before
// symbol 6.
constexpr qrvxxt_vlc_set kSet3 = {
    .patterns = {
      {
        "8887878688767664bab9b9b8baa9a896dbdacad9dcdacab7bba9bab9ab98a996ccb9cbc9ccb9baa7eddafcdafddadcc8ddbaedcaddaa"
        "cba8fedaeddaedcadcb8eedagddafedadcc8bbbaa9a9aaa99896cccbb9c9ccbab9a7edecdadafdeccac8ddcbcbcaccbabaa7eddbdcca"
        "ddcbcaa7gffcecdafedcdcc8ffddeeeceecbdcb8fgecfedbffdcdcb8gffcgeeaffececc8ddddbacacdcbaaa8ededcadaeedccab8fege"
        "daeageeddac8ffeeeddceedccbb9fffeecebfedddbb8gfgefcebggfdecc8gggefeecffeddcb9ggffgeebggedecc8gggdfdeaggfdecc8"
        "bbbabab9aa989996ccdbcbcaccbabaa7fdfcedebeddbdbc8cdcbdbcabca9baa7eddbecdbccbacba7fefcfdfbfedbdcc8eedcfedcddba"
        "dcb8gfdcfeeceecbecb8gfecgffbfedbedc8cccbcbcabbbaa997ddecdbdbdccbbaa7fegdecebeeecdbc8dddcdcdbccbabaa7eedcdcda"
        "ddbacaa7gffdfcebfedbdbb7fgedfeeceecbdcb8gfedfeebeecbdcb7gffcgeebfedbecb7efeedcdcddccbab8fffedceceedccbb8gfge"
        "ecfcgeeddbc8fffeedeceedccbb8fffeedeceedccbb7gfgefcfbfeecdbc7gggfgfedffdcdcb9gggefeecffdcecb8gggegeebffececb7"
        "dddcdcdbbcbaaaa8feededecddcbdbb8gfgegegdfeececd9efddedeccdbbcbb8ffedfeecddcbdcb8gggdgfgdfeecedd9efddgffddebb"
        "dcb9ggedgfgdeecbedc8ggfcgffcfedbedc8eeededeccdcbbbb8fffeedfceddccbb8gggffegdfeececc9ffeeeeeddecbcbb8fffdfeec"
        "ddcbcbb7gfgegefcfeecdcc8ggfegffdeecbdcb8ggfdgeecefcbdcb7gggdgffcfedbecb7fffeddeddedcbbb8gggefdfceeedcbc8ggge"
        "fdfcfeecdbc8fggefefdeeccbbb8gffefeeceedccbb7gggdfdfcfeecdbb7gggffgfdeeccccb8gggegeecffdbcba7ggfdgeebfedadba5",
        {"-334344535454555", "-334345535454554", "-344345445454543", "-454445445544442"},
      },
      {
        "166767976978788558aaaacbbcbbbcc99acbdcfdeffeeffc6a9aabdcbdbcccca6aaabbdbbdccbcca9cdcddgdegfeefgc9dbdeegfegdf"
        "fffc9dcdefgfegffffgc8ccbdefddfeeeeec6aab9adbbdccacc96abbbadcbdccccda9cdddcgdegefgefc8cddddgedgdeeeec7bbcbced"
        "ceddcddb9cddddfeeggfffgcbgeggggggggggggeaeeffgggegeggggd9dddeegeegfeeggd9deebdgedgfgdefcadefdcgeegffeegd9cde"
        "cbfddfdefegcbfggegggfggggggdbeefdegffggggggdacdeddgeeeegfegddggggggggggggggfcgggggggggggggge9cdeddgddffgffgc"
        "6bbcacdcbdbcbcda9cddddgeefeeeeecceggggggggggggge7bbcccedcebddddb8ccdcdeddedddeebbeefgfggfggggggdaeceffggegcf"
        "gggdbedfffggegeegggdbeeefggggggfgggd7bcbacedceddacda8ccdccfddeddddebbdfgefgggggggggd9cddddfedfdedeec7bbbbbdc"
        "bdbcbcca9cddddgdegfeeegcceegggggggfggggeaddeeegfegeegffc9cdddfgedgeddeebaefecegfdgggcegcbeeeeegffgggefgdbeeg"
        "edgfegfgffgdcgggegggggggfggeadeedegedgffdeec9cdedcgedgeeeefcegggggggggggggggcffggggggggggggd9cddddedcfeeeeeb"
        "beegegggdgegeggddggggggggggggggeegggggggggggggggbeeggfggfgeggggecffggggggggggggeeggggggggggggggeaecfffggegce"
        "ggfecfegggggfgeggggecffffggggggfgggebffgegggegggdggdcggggggggggggggeegggggggggggggggcggggggggggggggebfegeegf"
        "egfgfggccggggggggggggggdcgfgggggggfggggeaedefegfegdgggfdaeeedegffgeeeggcaefedggfdgggcegcbgggefggggggeggdcfeg"
        "fggggggggegedgggggggggggfggebeeeefgeegggdffcaedeeegfegffeegcdggggggggggggggeceegggggggfggggd8bbcccdcbdcccdca",
        {"-234247637575777", "-333346636463665", "-334345535454554", "-444455445544442"},
      },
    },
    .first = {
        "-a5a5a8a6b8b8b9aegdedecc4c5a8c9a7c8b9c9aegcddecc9g8cceabbg9ccebbegcdefcc4c7b6b9a8c9b8b9aegcedecc7d8b8c9a8d8b"
        "9c9aegcdcdbbbgaccebbcgaccebbggcdefcbagbe9dabbgceadbbfgdedeccbgceadbbcgcebdbbfgdedecbegdedfccegcedfbbggdeefcb"
        "3b5a6b9a7c8b9b9aegdddecc5c6a8c9a8d8b9c9aegcddecc9g8bbeabbg9cceabfgcdefcb5c7b6b9a8d9b8b9aegceddcc7d8b8c9a8c8b"
        "9c9adgcdcdbbag9cceabbf9cceabegbddebb9gbe8dabbgcdadabggdfdeccbgbeadabbgbdadabegdecdbbegcedfbbdgcdcebbegcdcdba"
        "6e8c9dabaeacbdbcggeeeedc7e8c9dabaeacbdbbggdeefdcag8cceabcgacdfbbggdefgcc8f9d9dabafadadbbggeeeedc8f9cadabaeac"
        "adabggdedeccagadcfbbbg9ccebbegbdegcbagce9dbbcgcebdbbggfgeedcbgcebebbbgceadbbfgdfcecbegdedgcccgcdcebbegbccdaa"
        "9gaebfcccgbdcfccggedffdcagaebfbccgbdceccggedfedcbg9ccebbdgbddfbbggeeggccagaebebccgbdceccggeeffdcagadbebcbgbd"
        "bebcggeeeedcbgaccfbbcg9cceabggcdefbbbgceaebbdgcecebbggffefccbgcebebbcgcebdbbggeedecbcgbdceaacfbccdaaefbbcca9",

        "-83859785a6a8b89ggfgggbb2a497a787g7a9b89ggfgggbb7g6bag9aag9bbg9agggggggb3a695a797g8a8b89ggggggbb5b7a8b897e7a"
        "8b89ggbgggab9g9bbg9aag8bbg9aggbgggba8g9g7g9abgbgagaagggggggb9gag9g9aagag9g9aggggbgbbggggggaabgbgbgaaggbgbga9"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg",

        "1a6a7b9a8c9c9caafgefegdc5c7b8b9a9d9cacaaggefdgdcafadcebbcgbdcebbggegegdc5c8b7b9a9dac9caaegefdedc7d9c9caa9d9c"
        "9caaegdedfccbgbdcebbcgbecebbggegegdcagbeadbbcgcebdbbfgfgegdcbgcebebccgcebebbfgegdgdcdgdgdgccdgdgdgccggefegdc"
        "4b7a7b9a9d9b9caafgefefdc6c7b8b9a9d9cacaafgdeefccaeaccdbbcgbdcebbggeffgdc6c8b8b9a9dac9caaggefdecc8d9b9c9a9d9c"
        "9c9aegdedecbbfbdcebbbgadcebbfgdfegcbagcdadbbbgceadbbggegdgdcbgceaebbbgceadbbggegcfcbdgdfdfccdgcfcfcbfgdgdgcb"
        "8e9cadbbbgbdbdbbgggggged9eacadbbbgbdcdbbggfgfgecbgbdcecbdgcedecbggfggged9eadadbbbgbdbdbbggfgefed9eadadbbbfbd"
        "bdbbggegegdccgcedecbcgbecfcbggdgfgdbbgcebecbdgdfceccggggegedcgdfbecccgdebfcbggfgdfdcdgdfdgccdgdfdfccfgdgdfba"
        "agcecfccegdfdgdcggggggfdagcecfccdgdfdfdcggggggedbgcfdgccegdgdgccggfgfgecbgcecgccegdfdfdcggggggfdbgcecfccdgce"
        "cfccggggggeccgcfdgccdgcfdfcbggegfgdccgdgcgccfgegdgccggggggedcgdfcgccdgdfcfccggfgegdcdgdgcgccdgcgcfccegceceba",

        "-d6d8ecg8gbgcgeggggggggg4g7ebgdg9gbgcgegggggggggagagggggdgcggggggggggggg5gag8gdgagcgcgeggggggggg8gagbgdgagcg"
        "cgegggggggggcgcgggggegdgggggggggggggbgggbgggdgggdgggggggggggdgggdgggegggdggggggggggggggggggggggggggggggggggg"
        "1d7d8gcg8gagbgdggggggggg4g7eagcg9gagcgegggggggggag9gegegdgbggggggggggggg5g9g8gcg9gbgbgdggggggggg7gagbgdg9gbg"
        "bgdgggggggggcgcgggegdgcgggegggggggggagdgbgegdgggdgggggggggggcgegdgegdgegdggggggggggggggggggggggggggggggggggg"
        "4g8g9gdgagbgcggggggggggg6g8gbgdgagbgdgeggggggggg9g9gdgdgdgcgggeggggggggg6gagagdgagcgcgeggggggggg8gagbgdgagbg"
        "cgegggggggggbgbgggegcgbgggegggggggggagdgagdgdgggdgggggggggggcgdgcgegcgfgcgegggggggggggggggggeggggggggggggggg"
        "6gagagdgbgbgcgdggggggggg8g9gbgcgbgbgcgdggggggggg9g9gcgcgdgbgdgdggggggggg8gagagcgbgcgcgdggggggggg8gagbgcgagbg"
        "cgdgggggggggagaecgcgbgaedgceggegggeg9gcgagcgdgdgcgdgggggggggagcgbgcgbgcgbgcfggggggggdgcgdgcdcgcgcgcdggdedgdd",
    },
    .further = {
      {
        "-5b36b79c36b67b99b89b99bbbc26b46b79b47b57a99b78b99abbb58b68b89c68b78b99b89c99bbbb8ac8ab9ac8ac89caac9ac99bbab",
        "-6b37b8ac47b68babc9acaacccd16b47b8ac47b68baac9acaacddd68c7acacd79c8acbbdbcebbdddd9bdacecdfacebceddecdfddeeee",
      },
      {
        "-6d38eacg38f79fcdf9bfbcgegg17d48e9bf48e79ecdf8aebbegeg69e7aebdf7ae9adccfabebbeeeg9beabedef9ceacgdegadgccefef",
        "-5g26gaeg48g79gbggbgggggggg16c48cccg68g8aggggggggggcgg7ag8begggacgagggcgggggggggggggcggggggggcgggggggggggggg",
      },
    },
    .escape = "1234568899aabcccddggggggggecgggg",
};

// For entropy_qp 25 to 29. The long runs of 'g', the 16 bits that are the longest length the
// notation has, are not padding: each one claims a word of the code space, and without them some
// bits would be no code, which the reader does not check for. In the last string of the further
// tables, symbol 27 has the code 0, half of the space, while 88 symbols of 16 bits share just 88
// of its 65536 words. In the escape string no symbol has 6 bits, so symbol 4 is 11110 and symbol 5
// is 1111100.
constexpr qrvxxt_vlc_set kSet4 = {
    .patterns = {
      {
        "5666667667666664999898a8aa999896bacabac9cbbabab89a98aaa99a889987aba9bbb9bba9aaa7dccadcdadccbdcb9bcaaccbabcaa"
        "bba8ccbadddaddcbdcb9cccadddaddcadcc999aa98a99a998896abbba9b9bbbaa9a7ccdccadadddccbb9bcbbbbbabcaaaaa8cccbcbba"
        "ccbbbba8eddcdcdaeedcdcc9dedcdddcddccccb9eedcdddbeedcdcc9efecfddbfeecedc9bbccaacbbcbbaaa8ccedbacbdddccab9ddee"
        "cadbeeedcbc9ddddcddcdeccccb9deeddcdbeedcdcc9eeeeecdbfffdecc9effdeedcdeddccbaggfefedbffedddc9fffdeddbfffdedc9"
        "899999a98a998897bbbbbbcabbbaaaa8ddecdcebdddcdbc9ababbbcaabaaaaa8cccbcccbbcbabba8edecedeceddbdcc9cdccdddccdbb"
        "ccb9dedceeecedcbdcc9eedcfefceedbddc9abbbaacaabaa99a7ccdccbcbcccbbaa8ededecdcedecdbc9cdcccccbbcbaaaa8cccccccb"
        "ccbabaa7eeececebeddbdbb8dfddeeecdeccccb9efdceddbddcbdcb8fffcfeebeedbdcc8cdddccdccdccbbb9defedcecddeccbc9eefe"
        "ececeeeddbc9deeeddedddccccb9eeeddddcdedccbb8fefeedebfeecdbc8efeefeedefddccbagfeeeedceedcdcb9fffegeebffecdcb8"
        "bcbccccbabaaaaa8ddddddeccccccbc9eeedfdfdeeececdacdcddddcbcbbcbb9eeddeeeccdcbdcc9eefdfffdfddcecdadfcdeeedcdbb"
        "dcbaefedfefdeecbddc9efedfefdeedbedc9cdddcddcbccbbbb9deededecdddccbb9ffgefeedfeeddcdadeeddeedcdccbbb9eeededec"
        "ddcbcbb8fffdfeeceddcdcc9efeeffeddeccdcc9ffedfeedeecbdcb8fgedfffceedbecc8ceddddeccdccabb9effeddfddeeccbc9ffge"
        "edfdeeeddbc9efeeeeeddedcccb9effeeeecdedccbb8fffeedfcfeecdbb8egeeefeddeccccb9fffefeeceedccbb8ffedfdeceedbdbb7",
        {"-334345625474667", "-334345535454554", "-334345535454554", "-444455445544442"},
      },
      {
        "156767986988788658aaabdcbdccccda8adcddgeeggegggc5a9bbcdcbdbcccda6abbbcecbdddcddb8cdceegeeggggggd9dbeegggegeg"
        "gggd9dddeggggeggggge8cdcdegeegggeggd5abc9bdcbdddbcda6abcbbedcecddddb9cefddggeggggggd8ddedeggegegeged7bcdcced"
        "cededeec9deeeegggggggggdbgggggggggggggggafegggggggggggge9deeegggegggggge9defbdgeegggdegd9degddggeggggfge8cdg"
        "dcgedgeggggdbgggggggggggggggaeggegggggggggge9dggeeggeggggggecgggggggggggggggcggggggggggggggg9defeegedgggegge"
        "6bbcbcedbecdcddb9ddedeggegggfggdbegggggggggggggg7bbdcdgecgceeeec8ccdcegedgeeeeecbffggggggggggggeaedgggggegeg"
        "ggggageggggggggggggeagegggggggggggge7bccbdgecfeebddc8ccdddgedgdfdeecbeggggggggggggge8cdedeggegegegfd6bbcbcdd"
        "bdcdcddb9deeeegeegggggedbgggggggggggggggaedeegggegeggggd9deddggedgggdgedaeegdgggggggdegebgggeggggggggggeaegg"
        "eegggggggggecgggggggggggggggaeeeegggegggeggd9ddgeeggegeggggddgggggggggggggggcggggggggggggggg9deedggedgegeegc"
        "aeegggggdgggeggecgggggggggggggggegggggggggggggggbgeggggggggggggecgggggggggggggggdgggggggggggggggaedgggggegcg"
        "gggebgggggggggfgggggbgggggggggggggggbgggggggegggeggecggggggggggggggedgggggggggggggggcggggggggggggggfbggggggg"
        "eggggggddgggggggggggggggcgggggggggggggggafegggggggeggggeaeeeeggggggggggdaeggdgggegggcggebgggggggggggfgggbggg"
        "ggggggggggggcgggggggggggggggafegegggggggeggdafegfggggggggggddgggggggggggggggbeegggggggggggge8ccdceeecgdeceeb",
        {"-234246737575777", "-234346536464666", "-334345535454554", "-344445445444443"},
      },
    },
    .first = {
        "-a4a5b9b6b8b8cacfgdfefde4c5b8c9b7d8c9dacfgdfegdeag9dcgbdbgaedgcdggegfgef4c7c6c9b8d9c9cacfgdfefde7d8c9dac8d9c"
        "9dacegdfdfdecgbedgcdcgbedgcdggegfgefagcgaecdcgdgbecdggggfgefcgdgbfcddgdgcfceggggegdeggegegdfggegegdfggggggeg"
        "2b5b6b9b7c8b9cacfgeeeede4d6b8c9b8d8cadacfgdfefde9g8dcfbcbgaedgcdggegggef5d8c7c9b8d9c9cacggefefdd7d8c9dac8d8c"
        "9dacegdedfcdbgaedgcdbgadcfbdegceegdeagcf9ebdcgcgbecdggfgggefbgcfbfcdcgcfbecdggegdfdefgegegdeegdgegdeggegegde"
        "7f8d9ebdaeadbecdggfgfgfe7g8daebdbfadcecdggggggffag9ddgcddgbeegdeggggggfg8gae9ebdbgbebecdggggggef8gaeaebdafae"
        "becdggegfgeebgaedgcdbgaddgcdggdgggeebgcgafcdegegcgdeggggggggcgdgbgcecgdgbecdggggegeefgegggdedgdfegdeegdeefde"
        "9gbgcgdecgcfdgdegggfggffagagcgcecgcedgdeggggggffbgaeegcdegcgegdegggggggfagcgbgcedgcfdgdegggggggfagbgcgcecgcf"
        "dgdeggggggeebgaeegcddgbeegcdggfgggeecgdgbgcefgegdgdeggggggegcgdgcgcedgdgcgcdggggggefdgdgegcddgdeegcdggeeefdd",

        "-93959795a7b8b9agggggggg2b4a7b8a7g7b9g9bgggggggg8g7gbgabbgagggbggggggggg2b6a6a8a7g8g8b9bgggggggg5d7b8b9b6c8c"
        "8c9bggggggggagagcgadag9gbgbcgggggggg8gag8gacbgcgagbgggggggggagbgagbgbgcgagbcgggggggggggggggggggggggggggggggg"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg"
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg",

        "1a5a6a9a7c9c9caaggfgegdd5c7b8b9a8d9cacabggggegdcagadcecccgbedfccgggfgged5c8b7b9a8dac9caafgefeedd7d9c9caa9dad"
        "adaaegefegdcbgcecfcccgcfdgccggfgggedagceaecccgdebeccggggegedbgcebecccgdgbfccggggegeddgegegdddgdgdgdcggggggdd"
        "4b7a7b9a8c9c9cabfgefegdd6c7b8b9a9d9cacaaggfgfgdcagadcecbcgbedeccgggegged6c8b7b9a9eac9caafgegeged7d9c9caa9d9c"
        "9caaegdeegcbbgbececccgbececbggdgegdcagceaebbcgdebeccggggegddbgcgbecccgcebecbggfgdfdcdgegdgdcdgdgdgdcggegegcb"
        "8dacadbbbecececcgggggged9eadadbbcgcdcdcbggggggfecgbedfccdgcfefdcggggggfd9ebdadbbbgcececcgggggggdafbdbecbbgce"
        "becbggggggeccgcedfdccgcedfccggegggeccgdgbeccegegcgdcgggggggdcgdgcgdccgdgcgccggggegecegegegeddgdgdgdcggdgdgcb"
        "9gcfdgdcdgegegedgggggggeagcfcfdcdgegdgdcgggggggdcgcgdgdcegdgegdcgggggggdbgcfcgdcegegdgddggggggfdbgcgcgdcdgdf"
        "dgdcggggggfdcgcgdgdcdgcgdgdcggegggeccgegbgdcegegdgdcgggggggdcgdgcgdcdgdgcgdcggggegecdgdgdgdddgcgcgccegdfdgcb",

        "-g6g8ggg9gbgcggggggggggg4g7gbgggagbgdgggggggggggagagggggggdggggggggggggg5gag9gggagdgcggggggggggg8gbgcgggagcg"
        "dgggggggggggdgggggggggggggggggggggggbgggcgggggggggggggggggggdggggggggggggggggggggggggggggggggggggggggggggggg"
        "1g7g8gdg9gbgcggggggggggg4g7gbgdg9gbgdggggggggggg9g9gggggdgcggggggggggggg4gag8gggagcgcggggggggggg7gagbggg9gbg"
        "cgggggggggggcgcgggggdgcgggggggggggggagggbgggggggfgggggggggggcgggdgggdgggdggggggggggggggggggggggggggggggggggg"
        "4g8gagggagbgcggggggggggg6g8gbgggagcgfggggggggggg9g9gggggggdggggggggggggg6gagagggbgcgcggggggggggg8gbgbgggagcg"
        "cgggggggggggbgcgggggcgcgggggggggggggagggagggggggggggggggggggbgggcgggcgggdggggggggggggggggggggggggggggggggggg"
        "6gagbgggbgcgdggggggggggg8g9gbgdgbgcgdggggggggggg9g9gdgcgdgcggggggggggggg8gagagegcgcgcggggggggggg9gbgbgdgagcg"
        "cgggggggggggbgagdgcgcgbgggdggggggggg9gcgagdgggggdgggggggggggagdgbgdgcgdgcgdgggggggggdgdgggcgdgcgggdggggggggg",
    },
    .further = {
      {
        "-6c37c9bd47c68cabd8adabddde16c47c9ae47c67cabd89daacdde69d79dace79d8adbbe9bdbbeddeaceacecdfaceacecdfbdfccfeee",
        "-5b36baac37b68bbbcaacbbdede16b47babd57b78bbbdabdbbcdde7ac9bdcde9ad9adcbdcdgcddeeebegcefedgddfdegedgddgdeffef",
      },
      {
        "-6g38gadg38g79gdgg8agbdgggg17e48gacg48d79gdeg8agbbeggg69e8aecgg6ad9bgdeg9cgcbggggacgbcggeg9cgbcggfgadgcdgggg",
        "-4g27gagg4ag7gggggggggggggg16d4bgggg6ag8gggggggggggggg8ggagggggaggaggggggggggggggggggggggggggggggggggggggggg",
      },
    },
    .escape = "1234577889aacbdcfdedcfedccabgggg",
};
// clang-format on

}  // namespace

// Chooses by comparing entropy_qp with fixed bounds and keeps no state, so equal values give the
// same set on every call. From 10 to 29 the sets follow one another in order, and kSet0 takes both
// ends. No input fails: a negative value or one far above the range also gives kSet0. The bounds
// are as much a part of the format as the lengths, because the bits can be read only with the set
// they were written with. The result refers to a constant that lasts as long as the program, so a
// caller may keep the reference.
const qrvxxt_vlc_set& code_set_of(int entropy_qp) {
  // Both ends must go first, because the tests below look only at upper bounds. Without the first
  // half, 7 would get kSet1; without the second, 30 would get kSet4. 9 and 30 return here, while
  // 10 and 29 go on.
  if (entropy_qp < 10 || entropy_qp >= 30) return kSet0;
  // The value is 10 to 19 here, and the split is not in the middle: kSet1 has the six values from
  // 10 to 15 and kSet2 the four from 16 to 19. 17, for example, passes the test for 20, fails the
  // one for 16 and gets kSet2.
  if (entropy_qp < 20) return entropy_qp < 16 ? kSet1 : kSet2;
  // Only 20 to 29 are left, in two halves of five: 24 still gets kSet3, and 25 is the first to get
  // kSet4. No upper test is needed, since values from 30 up have already returned.
  return entropy_qp < 25 ? kSet3 : kSet4;
}

}  // namespace vorlex::realvideo::rv34
