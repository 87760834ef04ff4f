// The known-font catalogue.
//
// Where the common names come from: the family and style names that the
// fonts carry in their own name tables, as their makers (Monotype, Microsoft,
// ITC, Bitstream, Letraset and the Chinese foundries) publish them and as
// Windows registers them for these files. The bitmap fonts (.FON) go by their
// face names, with the point sizes where Windows registers those.

#include "inventory/catalogue.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

namespace glyphdesk {
namespace {

struct CatalogueRow {
  std::u8string_view common_name;
  std::string_view file_name;
};

// One row a line, as {common name, file name}. The second run repeats many
// file names of the first; those rows can never be found by a lookup, but
// their numbers are part of the table and must not move.
// clang-format off
constexpr CatalogueRow kKnownFonts[] = {
    // Rows 1-113: the first run, in the order of the file names, letter case aside.
    // 1-10
    {u8"Book Antiqua Bold", "ANTQUAB.TTF"},
    {u8"Book Antiqua Bold Italic", "ANTQUABI.TTF"},
    {u8"Book Antiqua Italic", "ANTQUAI.TTF"},
    {u8"MS-DOS CP 437", "app936.fon"},
    {u8"MS-DOS CP 949", "app949.fon"},
    {u8"Arial Black Italic", "ARBLI___.TTF"},
    {u8"Arial", "ARIAL.TTF"},
    {u8"Arial Bold", "ARIALBD.TTF"},
    {u8"Arial Bold Italic", "ARIALBI.TTF"},
    {u8"Arial Italic", "ARIALI.TTF"},
    // 11-20
    {u8"Arial Narrow", "ARIALN.TTF"},
    {u8"Arial Narrow Bold", "ARIALNB.TTF"},
    {u8"Arial Narrow Bold Italic", "ARIALNBI.TTF"},
    {u8"Arial Narrow Italic", "ARIALNI.TTF"},
    {u8"Arial Black", "ARIBLK.TTF"},
    {u8"Batang & BatangChe & Gungsuh & GungsuhChe", "batang.ttc"},
    {u8"Book Antiqua", "BKANT.TTF"},
    {u8"Bookman Old Style", "BOOKOS.TTF"},
    {u8"Bookman Old Style Bold", "BOOKOSB.TTF"},
    {u8"Bookman Old Style Bold Italic", "BOOKOSBI.TTF"},
    // 21-30
    {u8"Bookman Old Style Italic", "BOOKOSI.TTF"},
    {u8"Comic Sans MS", "comic.TTF"},
    {u8"Comic Sans MS Bold", "comicbd.TTF"},
    {u8"Courier New", "COUR.TTF"},
    {u8"Courier New Bold", "COURBD.TTF"},
    {u8"Courier New Bold Italic", "COURBI.TTF"},
    {u8"Courier 10,12,15", "COURE.FON"},
    {u8"Courier New Italic", "COURI.TTF"},
    {u8"Estrangelo Edessa", "estre.TTF"},
    {u8"Franklin Gothic Medium", "Framd.TTF"},
    // 31-40
    {u8"Franklin Gothic Medium Italic", "Framdit.TTF"},
    {u8"方正舒体", "FZSTK.TTF"},
    {u8"方正姚体", "FZYTK.TTF"},
    {u8"Garamond", "GARA.TTF"},
    {u8"Garamond Bold", "GARABD.TTF"},
    {u8"Garamond Italic", "GARAIT.TTF"},
    {u8"Gautami", "gautami.TTF"},
    {u8"Georgia", "georgia.TTF"},
    {u8"Georgia Bold", "georgiab.TTF"},
    {u8"Georgia Italic", "georgiai.TTF"},
    // 41-50
    {u8"Georgia Bold Italic", "georgiaz.TTF"},
    {u8"Century Gothic", "GOTHIC.TTF"},
    {u8"Century Gothic Bold", "GOTHICB.TTF"},
    {u8"Century Gothic Bold Italic", "GOTHICBI.TTF"},
    {u8"Century Gothic Italic", "GOTHICI.TTF"},
    {u8"Gulim & GulimChe & Dotum & DotumChe", "gulim.ttc"},
    {u8"Impact", "impact.TTF"},
    {u8"Lucida Sans Unicode", "L_10646.TTF"},
    {u8"Latha", "latha.TTF"},
    {u8"Lucida Console", "LUCON.TTF"},
    // 51-60
    {u8"Mangal", "mangal.TTF"},
    {u8"Microsoft Sans Serif", "MICROSS.TTF"},
    {u8"MingLiU & PMingLiU", "mingliu.ttc"},
    {u8"Modern", "MODERN.FON"},
    {u8"MS Gothic & MS PGothic & MS UI Gothic", "MSGOTHIC.TTC"},
    {u8"MS Mincho & MS PMincho", "MSMINCHO.TTC"},
    {u8"Monotype Corsiva", "MTCORSVA.TTF"},
    {u8"MT Extra", "mtextra.ttf"},
    {u8"MV Boli", "mvboli.TTF"},
    {u8"Palatino Linotype", "pala.TTF"},
    // 61-70
    {u8"Palatino Linotype Bold", "palab.TTF"},
    {u8"Palatino Linotype Bold Italic", "palabi.TTF"},
    {u8"Palatino Linotype Italic", "palai.TTF"},
    {u8"ProFont", "PROFONT.FON"},
    {u8"Raavi", "raavi.TTF"},
    {u8"Roman", "ROMAN.FON"},
    {u8"Script", "SCRIPT.FON"},
    {u8"MS Serif 8,10,12,14,18,24", "SERIFE.FON"},
    {u8"Shruti", "shruti.TTF"},
    {u8"仿宋体", "SIMFANG.TTF"},
    // 71-80
    {u8"SimHei", "simhei.ttf"},
    {u8"黑体", "SIMHEI.TTF"},
    {u8"楷体", "SIMKAI.TTF"},
    {u8"隶书", "SIMLI.TTF"},
    {u8"SimSun & NSimSun", "simsun.ttc"},
    {u8"宋体 & 新宋体", "SIMSUN.TTC"},
    {u8"幼圆", "SIMYOU.TTF"},
    {u8"Small Fonts", "SMALLE.FON"},
    {u8"MS Sans Serif 8,10,12,14,18,24", "SSERIFE.FON"},
    {u8"华文彩云", "STCAIYUN.TTF"},
    // 81-90
    {u8"华文细黑", "STXIHEI.TTF"},
    {u8"华文行楷", "STXINGKA.TTF"},
    {u8"华文新魏", "STXINWEI.TTF"},
    {u8"华文中宋", "STZHONGS.TTF"},
    {u8"Sylfaen", "sylfaen.TTF"},
    {u8"Symbol", "SYMBOL.TTF"},
    {u8"Symbol 8,10,12,14,18,24", "SYMBOLE.FON"},
    {u8"Tahoma", "TAHOMA.TTF"},
    {u8"Tahoma Bold", "TAHOMABD.TTF"},
    {u8"Times New Roman", "TIMES.TTF"},
    // 91-100
    {u8"Times New Roman Bold", "TIMESBD.TTF"},
    {u8"Times New Roman Bold Italic", "TIMESBI.TTF"},
    {u8"Times New Roman Italic", "TIMESI.TTF"},
    {u8"Trebuchet MS", "trebuc.TTF"},
    {u8"Trebuchet MS Bold", "trebucbd.TTF"},
    {u8"Trebuchet MS Bold Italic", "trebucbi.TTF"},
    {u8"Trebuchet MS Italic", "trebucit.TTF"},
    {u8"Tunga", "tunga.TTF"},
    {u8"Verdana", "verdana.TTF"},
    {u8"Verdana Bold", "verdanab.TTF"},
    // 101-110
    {u8"Verdana Italic", "verdanai.TTF"},
    {u8"Verdana Bold Italic", "verdanaz.TTF"},
    {u8"Webdings", "webdings.TTF"},
    {u8"Wingdings", "WINGDING.TTF"},
    {u8"Wingdings 2", "WINGDNG2.TTF"},
    {u8"Wingdings 3", "WINGDNG3.TTF"},
    {u8"WST_Czec", "wst_czec.FON"},
    {u8"WST_Engl", "wst_engl.FON"},
    {u8"WST_Fren", "wst_fren.FON"},
    {u8"WST_Germ", "wst_germ.FON"},
    // 111-120
    {u8"WST_Ital", "wst_ital.FON"},
    {u8"WST_Span", "wst_span.FON"},
    {u8"WST_Swed", "wst_swed.FON"},
    // Rows 114-419: the second run, in the order of the common names; the Chinese
    // names close it from row 400.
    {u8"Academy Engraved LET", "46152___.TTF"},
    {u8"Agency FB", "GENCYR.TTF"},
    {u8"Agency FB Bold", "GENCYB.TTF"},
    {u8"Algerian", "LGER.TTF"},
    {u8"Arial", "RIAL.TTF"},
    {u8"Arial Black", "riblk.TTF"},
    {u8"Arial Bold", "RIALBD.TTF"},
    // 121-130
    {u8"Arial Bold Italic", "RIALBI.TTF"},
    {u8"Arial Italic", "RIALI.TTF"},
    {u8"Arial Narrow", "RIALN.TTF"},
    {u8"Arial Narrow Bold", "RIALNB.TTF"},
    {u8"Arial Narrow Bold Italic", "RIALNBI.TTF"},
    {u8"Arial Narrow Italic", "RIALNI.TTF"},
    {u8"Arial Rounded MT Bold", "RLRDBD.TTF"},
    {u8"Arial Unicode MS", "RIALUNI.TTF"},
    {u8"Baskerville Old Face", "BASKVILL.TTF"},
    {u8"Batang & BatangChe & Gungsuh & GungsuhChe", "batang.ttc"},
    // 131-140
    {u8"Bauhaus 93", "BAUHS93.TTF"},
    {u8"Bell MT", "BELL.TTF"},
    {u8"Bell MT Bold", "BELLB.TTF"},
    {u8"Bell MT Italic", "BELLI.TTF"},
    {u8"Berlin Sans FB", "BRLNSR.TTF"},
    {u8"Berlin Sans FB Bold", "BRLNSB.TTF"},
    {u8"Berlin Sans FB Demi Bold", "BRLNSDB.TTF"},
    {u8"Bernard MT Condensed", "BERNHC.TTF"},
    {u8"Blackadder ITC", "ITCBLKAD.TTF"},
    {u8"Blackletter 686 BT", "TT1044M_.TTF"},
    // 141-150
    {u8"Bodoni MT", "BOD_R.TTF"},
    {u8"Bodoni MT Black", "BOD_BLAR.TTF"},
    {u8"Bodoni MT Black Italic", "BOD_BLAI.TTF"},
    {u8"Bodoni MT Bold", "BOD_B.TTF"},
    {u8"Bodoni MT Bold Italic", "BOD_BI.TTF"},
    {u8"Bodoni MT Condensed", "BOD_CR.TTF"},
    {u8"Bodoni MT Condensed Bold", "BOD_CB.TTF"},
    {u8"Bodoni MT Condensed Bold Italic", "BOD_CBI.TTF"},
    {u8"Bodoni MT Condensed Italic", "BOD_CI.TTF"},
    {u8"Bodoni MT Italic", "BOD_I.TTF"},
    // 151-160
    {u8"Bodoni MT Poster Compressed", "BOD_PSTC.TTF"},
    {u8"Book Antiqua", "BKANT.TTF"},
    {u8"Book Antiqua Bold", "NTQUAB.TTF"},
    {u8"Book Antiqua Bold Italic", "NTQUABI.TTF"},
    {u8"Book Antiqua Italic", "NTQUAI.TTF"},
    {u8"Bookman Old Style", "BOOKOS.TTF"},
    {u8"Bookman Old Style Bold", "BOOKOSB.TTF"},
    {u8"Bookman Old Style Bold Italic", "BOOKOSBI.TTF"},
    {u8"Bookman Old Style Italic", "BOOKOSI.TTF"},
    {u8"Bookshelf Symbol 7", "BSSYM7.TTF"},
    // 161-170
    {u8"Bradley Hand ITC", "BRADHITC.TTF"},
    {u8"Britannic Bold", "BRITANIC.TTF"},
    {u8"Broadway", "BROADW.TTF"},
    {u8"Broadway BT", "TT0131M_.TTF"},
    {u8"Brush Script MT Italic", "BRUSHSCI.TTF"},
    {u8"Californian FB", "CALIFR.TTF"},
    {u8"Californian FB Bold", "CALIFB.TTF"},
    {u8"Californian FB Italic", "CALIFI.TTF"},
    {u8"Calisto MT", "CALIST.TTF"},
    {u8"Calisto MT Bold", "CALISTB.TTF"},
    // 171-180
    {u8"Calisto MT Bold Italic", "CALISTBI.TTF"},
    {u8"Calisto MT Italic", "CALISTI.TTF"},
    {u8"Calligraphic 421 BT", "TT1139M_.TTF"},
    {u8"Castellar", "CASTELAR.TTF"},
    {u8"Cataneo BT", "TT0952M_.TTF"},
    {u8"Centaur", "CENTAUR.TTF"},
    {u8"Century", "CENTURY.TTF"},
    {u8"Century Gothic", "GOTHIC.TTF"},
    {u8"Century Gothic Bold", "GOTHICB.TTF"},
    {u8"Century Gothic Bold Italic", "GOTHICBI.TTF"},
    // 181-190
    {u8"Century Gothic Italic", "GOTHICI.TTF"},
    {u8"Century Schoolbook", "CENSCBK.TTF"},
    {u8"Century Schoolbook Bold", "SCHLBKB.TTF"},
    {u8"Century Schoolbook Bold Italic", "SCHLBKBI.TTF"},
    {u8"Century Schoolbook Italic", "SCHLBKI.TTF"},
    {u8"Chiller", "CHILLER.TTF"},
    {u8"Colonna MT", "COLONNA.TTF"},
    {u8"Comic Sans MS", "comic.TTF"},
    {u8"Comic Sans MS Bold", "comicbd.TTF"},
    {u8"Cooper Black", "COOPBL.TTF"},
    // 191-200
    {u8"Copperplate Gothic Bold", "COPRGTB.TTF"},
    {u8"Copperplate Gothic Light", "COPRGTL.TTF"},
    {u8"Courier 10,12,15 (VGA res)", "COURE.FON"},
    {u8"Courier New", "COUR.TTF"},
    {u8"Courier New Bold", "COURBD.TTF"},
    {u8"Courier New Bold Italic", "COURBI.TTF"},
    {u8"Courier New Italic", "COURI.TTF"},
    {u8"Curlz MT", "CURLZ___.TTF"},
    {u8"Edwardian Script ITC", "ITCEDSCR.TTF"},
    {u8"Elephant", "ELEPHNT.TTF"},
    // 201-210
    {u8"Elephant Italic", "ELEPHNTI.TTF"},
    {u8"Engravers MT", "ENGR.TTF"},
    {u8"Eras Bold ITC", "ERASBD.TTF"},
    {u8"Eras Demi ITC", "ERASDEMI.TTF"},
    {u8"Eras Light ITC", "ERASLGHT.TTF"},
    {u8"Eras Medium ITC", "ERASMD.TTF"},
    {u8"Felix Titling", "FELIXTI.TTF"},
    {u8"Footlight MT Light", "FTLTLT.TTF"},
    {u8"Forte", "FORTE.TTF"},
    {u8"Franklin Gothic Book", "FRABK.TTF"},
    // 211-220
    {u8"Franklin Gothic Book Italic", "FRABKIT.TTF"},
    {u8"Franklin Gothic Demi", "FRADM.TTF"},
    {u8"Franklin Gothic Demi Cond", "FRADMCN.TTF"},
    {u8"Franklin Gothic Demi Italic", "FRADMIT.TTF"},
    {u8"Franklin Gothic Heavy", "FRAHV.TTF"},
    {u8"Franklin Gothic Heavy Italic", "FRAHVIT.TTF"},
    {u8"Franklin Gothic Medium", "Framd.TTF"},
    {u8"Franklin Gothic Medium Cond", "FRAMDCN.TTF"},
    {u8"Franklin Gothic Medium Italic", "Framdit.TTF"},
    {u8"Freestyle Script", "FREESCPT.TTF"},
    // 221-230
    {u8"French Script MT", "FRSCRIPT.TTF"},
    {u8"Garamond", "GARA.TTF"},
    {u8"Garamond Bold", "GARABD.TTF"},
    {u8"Garamond Italic", "GARAIT.TTF"},
    {u8"Georgia", "georgia.TTF"},
    {u8"Georgia Bold", "georgiab.TTF"},
    {u8"Georgia Bold Italic", "georgiaz.TTF"},
    {u8"Georgia Italic", "georgiai.TTF"},
    {u8"Gigi", "GIGI.TTF"},
    {u8"Gill Sans MT", "GIL_____.TTF"},
    // 231-240
    {u8"Gill Sans MT Bold", "GILB____.TTF"},
    {u8"Gill Sans MT Bold Italic", "GILBI___.TTF"},
    {u8"Gill Sans MT Condensed", "GILC____.TTF"},
    {u8"Gill Sans MT Ext Condensed Bold", "GLSNECB.TTF"},
    {u8"Gill Sans MT Italic", "GILI____.TTF"},
    {u8"Gill Sans Ultra Bold", "GILSANUB.TTF"},
    {u8"Gill Sans Ultra Bold Condensed", "GILLUBCD.TTF"},
    {u8"Gloucester MT Extra Condensed", "GLECB.TTF"},
    {u8"Goudy Old Style", "GOUDOS.TTF"},
    {u8"Goudy Old Style Bold", "GOUDOSB.TTF"},
    // 241-250
    {u8"Goudy Old Style Italic", "GOUDOSI.TTF"},
    {u8"Goudy Stout", "GOUDYSTO.TTF"},
    {u8"Gulim & GulimChe & Dotum & DotumChe", "gulim.ttc"},
    {u8"Haettenschweiler", "HATTEN.TTF"},
    {u8"Harlow Solid Italic", "HARLOWSI.TTF"},
    {u8"Harrington", "HARNGTON.TTF"},
    {u8"High Tower Text", "HTOWERT.TTF"},
    {u8"High Tower Text Italic", "HTOWERTI.TTF"},
    {u8"Highlight LET", "78640___.TTF"},
    {u8"Holiday Pi BT", "TT9832L_.TTF"},
    // 251-260
    {u8"Impact", "impact.TTF"},
    {u8"Imprint MT Shadow", "IMPRISHA.TTF"},
    {u8"Informal Roman", "INFROMAN.TTF"},
    {u8"John Handy LET", "35191___.TTF"},
    {u8"Jokerman", "JOKERMAN.TTF"},
    {u8"Jokerman LET", "21205___.TTF"},
    {u8"Juice ITC", "JUICE___.TTF"},
    {u8"Kristen ITC", "ITCKRIST.TTF"},
    {u8"Kunstler Script", "KUNSTLER.TTF"},
    {u8"La Bamba LET", "63193___.TTF"},
    // 261-270
    {u8"Lucida Bright", "LBRITE.TTF"},
    {u8"Lucida Bright Demibold", "LBRITED.TTF"},
    {u8"Lucida Bright Demibold Italic", "LBRITEDI.TTF"},
    {u8"Lucida Bright Italic", "LBRITEI.TTF"},
    {u8"Lucida Calligraphy Italic", "LCALLIG.TTF"},
    {u8"Lucida Console", "LUCON.TTF"},
    {u8"Lucida Fax Demibold", "LFAXD.TTF"},
    {u8"Lucida Fax Demibold Italic", "LFAXDI.TTF"},
    {u8"Lucida Fax Italic", "LFAXI.TTF"},
    {u8"Lucida Fax Regular", "LFAX.TTF"},
    // 271-280
    {u8"Lucida Handwriting Italic", "LHANDW.TTF"},
    {u8"Lucida Sans Demibold Italic", "LSANSDI.TTF"},
    {u8"Lucida Sans Demibold Roman", "LSANSD.TTF"},
    {u8"Lucida Sans Italic", "LSANSI.TTF"},
    {u8"Lucida Sans Regular", "LSANS.TTF"},
    {u8"Lucida Sans Typewriter Bold", "LTYPEB.TTF"},
    {u8"Lucida Sans Typewriter Bold Oblique", "LTYPEBO.TTF"},
    {u8"Lucida Sans Typewriter Oblique", "LTYPEO.TTF"},
    {u8"Lucida Sans Typewriter Regular", "LTYPE.TTF"},
    {u8"Lucida Sans Unicode", "L_10646.TTF"},
    // 281-290
    {u8"Magneto Bold", "MAGNETOB.TTF"},
    {u8"Maiandra GD", "MAIAN.TTF"},
    {u8"Matura MT Script Capitals", "MATURASC.TTF"},
    {u8"Mekanik LET", "75678___.TTF"},
    {u8"Microsoft Sans Serif", "MICROSS.TTF"},
    {u8"Milano LET", "52162___.TTF"},
    {u8"MingLiU & PMingLiU", "mingliu.ttc"},
    {u8"Mister Earl BT", "TT1221M_.TTF"},
    {u8"Mistral", "MISTRAL.TTF"},
    {u8"Modern", "MODERN.FON"},
    // 291-300
    {u8"Modern No. 20", "MOD20.TTF"},
    {u8"Monotype Corsiva", "MTCORSVA.TTF"},
    {u8"MS Gothic & MS PGothic & MS UI Gothic", "MSGOTHIC.TTC"},
    {u8"MS Mincho & MS PMincho", "MSMINCHO.TTC"},
    {u8"MS Outlook", "OUTLOOK.TTF"},
    {u8"MS Reference Sans Serif", "REFSAN.TTF"},
    {u8"MS Reference Specialty", "REFSPCL.TTF"},
    {u8"MS Sans Serif 8,10,12,14,18,24 (VGA res)", "SSERIFE.FON"},
    {u8"MS Serif 8,10,12,14,18,24 (VGA res)", "SERIFE.FON"},
    {u8"MS-DOS CP 437pp932.fon", "79K"},
    // 301-310
    {u8"MS-DOS CP 949pp949.fon", "79K"},
    {u8"MT Extra", "MTEXTRA.TTF"},
    {u8"MV Boli", "mvboli.TTF"},
    {u8"Niagara Engraved", "NIAGENG.TTF"},
    {u8"Niagara Solid", "NIAGSOL.TTF"},
    {u8"OCR A Extended", "OCRAEXT.TTF"},
    {u8"Odessa LET", "78936___.TTF"},
    {u8"Old Dreadful No.7 BT", "TT7009M_.TTF"},
    {u8"Old English Text MT", "OLDENGL.TTF"},
    {u8"One Stroke Script LET", "75749___.TTF"},
    // 311-320
    {u8"Onyx", "ONYX.TTF"},
    {u8"Orange LET", "40240___.TTF"},
    {u8"Palace Script MT", "PALSCRI.TTF"},
    {u8"Palatino Linotype", "pala.TTF"},
    {u8"Palatino Linotype Bold", "palab.TTF"},
    {u8"Palatino Linotype Bold Italic", "palabi.TTF"},
    {u8"Palatino Linotype Italic", "palai.TTF"},
    {u8"Papyrus", "PAPYRUS.TTF"},
    {u8"Parchment", "PARCHM.TTF"},
    {u8"Park Avenue BT", "TT0362M_.TTF"},
    // 321-330
    {u8"Perpetua", "PER_____.TTF"},
    {u8"Perpetua Bold", "PERB____.TTF"},
    {u8"Perpetua Bold Italic", "PERBI___.TTF"},
    {u8"Perpetua Italic", "PERI____.TTF"},
    {u8"Perpetua Titling MT Bold", "PERTIBD.TTF"},
    {u8"Perpetua Titling MT Light", "PERTILI.TTF"},
    {u8"Playbill", "PLAYBILL.TTF"},
    {u8"Poor Richard", "POORICH.TTF"},
    {u8"Pristina", "PRISTINA.TTF"},
    {u8"Pump Demi Bold LET", "70214___.TTF"},
    // 331-340
    {u8"Quixley LET", "65659___.TTF"},
    {u8"Rage Italic", "RAGE.TTF"},
    {u8"Rage Italic LET", "59250___.TTF"},
    {u8"Ravie", "RAVIE.TTF"},
    {u8"Rockwell", "ROCK.TTF"},
    {u8"Rockwell Bold", "ROCKB.TTF"},
    {u8"Rockwell Bold Italic", "ROCKBI.TTF"},
    {u8"Rockwell Condensed", "ROCC____.TTF"},
    {u8"Rockwell Condensed Bold", "ROCCB___.TTF"},
    {u8"Rockwell Extra Bold", "ROCKEB.TTF"},
    // 341-350
    {u8"Rockwell Italic", "ROCKI.TTF"},
    {u8"Roman", "ROMAN.FON"},
    {u8"Ruach LET", "57961___.TTF"},
    {u8"Script", "SCRIPT.FON"},
    {u8"Script MT Bold", "SCRIPTBL.TTF"},
    {u8"Scruff LET", "89198___.TTF"},
    {u8"Showcard Gothic", "SHOWG.TTF"},
    {u8"SimHei", "simhei.ttf"},
    {u8"SimSun & NSimSun", "simsun.ttc"},
    {u8"Small Fonts (VGA res)", "SMALLE.FON"},
    // 351-360
    {u8"Smudger LET", "54151___.TTF"},
    {u8"Snap ITC", "SNAP____.TTF"},
    {u8"Square 721 BT", "TT0246M_.TTF"},
    {u8"Staccato 222 BT", "TT0610M_.TTF"},
    {u8"Stencil", "STENCIL.TTF"},
    {u8"Sylfaen", "sylfaen.TTF"},
    {u8"Symbol", "SYMBOL.TTF"},
    {u8"Symbol 8,10,12,14,18,24 (VGA res)", "SYMBOLE.FON"},
    {u8"Tahoma", "TAHOMA.TTF"},
    {u8"Tahoma Bold", "tahomabd.TTF"},
    // 361-370
    {u8"Tempus Sans ITC", "TEMPSITC.TTF"},
    {u8"Times New Roman", "TIMES.TTF"},
    {u8"Times New Roman Bold", "TIMESBD.TTF"},
    {u8"Times New Roman Bold Italic", "TIMESBI.TTF"},
    {u8"Times New Roman Italic", "TIMESI.TTF"},
    {u8"Tiranti Solid LET", "70729___.TTF"},
    {u8"Trebuchet MS", "trebuc.TTF"},
    {u8"Trebuchet MS Bold", "trebucbd.TTF"},
    {u8"Trebuchet MS Bold Italic", "trebucbi.TTF"},
    {u8"Trebuchet MS Italic", "trebucit.TTF"},
    // 371-380
    {u8"Tw Cen MT", "TCM_____.TTF"},
    {u8"Tw Cen MT Bold", "TCB_____.TTF"},
    {u8"Tw Cen MT Bold Italic", "TCBI____.TTF"},
    {u8"Tw Cen MT Condensed", "TCCM____.TTF"},
    {u8"Tw Cen MT Condensed Bold", "TCCB____.TTF"},
    {u8"Tw Cen MT Condensed Extra Bold", "TCCEB.TTF"},
    {u8"Tw Cen MT Italic", "TCMI____.TTF"},
    {u8"University Roman LET", "50416___.TTF"},
    {u8"Verdana", "verdana.TTF"},
    {u8"Verdana Bold", "verdanab.TTF"},
    // 381-390
    {u8"Verdana Bold Italic", "verdanaz.TTF"},
    {u8"Verdana Italic", "verdanai.TTF"},
    {u8"Victorian LET", "51253___.TTF"},
    {u8"Viner Hand ITC", "VINERITC.TTF"},
    {u8"Vivaldi Italic", "VIVALDII.TTF"},
    {u8"Vladimir Script", "VLADIMIR.TTF"},
    {u8"Webdings", "webdings.TTF"},
    {u8"Westwood LET", "57930___.TTF"},
    {u8"Wide Latin", "LATINWD.TTF"},
    {u8"Wingdings", "WINGDING.TTF"},
    // 391-400
    {u8"Wingdings 2", "WINGDNG2.TTF"},
    {u8"Wingdings 3", "WINGDNG3.TTF"},
    {u8"WST_Czec", "wst_czec.FON"},
    {u8"WST_Engl", "wst_engl.FON"},
    {u8"WST_Fren", "wst_fren.FON"},
    {u8"WST_Germ", "wst_germ.FON"},
    {u8"WST_Ital", "wst_ital.FON"},
    {u8"WST_Span", "wst_span.FON"},
    {u8"WST_Swed", "wst_swed.FON"},
    {u8"方正舒体", "FZSTK.TTF"},
    // 401-410
    {u8"方正姚体", "FZYTK.TTF"},
    {u8"仿宋体", "SIMFANG.TTF"},
    {u8"黑体", "SIMHEI.TTF"},
    {u8"华文彩云", "STCAIYUN.TTF"},
    {u8"华文仿宋", "STFANGSO.TTF"},
    {u8"华文琥珀", "STHUPO.TTF"},
    {u8"华文楷体", "STKAITI.TTF"},
    {u8"华文隶书", "STLITI.TTF"},
    {u8"华文宋体", "STSONG.TTF"},
    {u8"华文细黑", "STXIHEI.TTF"},
    // 411-419
    {u8"华文新魏", "STXINWEI.TTF"},
    {u8"华文行楷", "STXINGKA.TTF"},
    {u8"华文中宋", "STZHONGS.TTF"},
    {u8"楷体", "SIMKAI.TTF"},
    {u8"隶书", "SIMLI.TTF"},
    {u8"宋体 & 新宋体", "SIMSUN.TTC"},
    {u8"宋体-方正超大字符集", "SURSONG.TTF"},
    {u8"微软雅黑", "MSYH.TTF"},
    {u8"幼圆", "SIMYOU.TTF"},
};
// clang-format on

static_assert(std::size(kKnownFonts) == kCatalogueRows);
// Every file name is a short name of at most eight and three letters.
static_assert(std::all_of(std::begin(kKnownFonts), std::end(kKnownFonts),
                          [](const CatalogueRow& row) {
                            return !row.file_name.empty() && row.file_name.size() <= 12;
                          }));

// The GBK texts and the index by file name, built on first use.
struct Catalogue {
  std::vector<ShortText> common_names;
  // Keys view the file names of kKnownFonts, which live for the whole program.
  std::unordered_map<std::string_view, int> first_row;
};

Catalogue Build() {
  Catalogue catalogue;
  catalogue.common_names.reserve(kCatalogueRows);
  catalogue.first_row.reserve(kCatalogueRows);
  int row = 0;
  for (const CatalogueRow& entry : kKnownFonts) {
    ++row;
    catalogue.common_names.push_back(Gbk(entry.common_name));
    // emplace keeps an existing key, so the earliest row holding a name wins.
    catalogue.first_row.emplace(entry.file_name, row);
  }
  return catalogue;
}

const Catalogue& TheCatalogue() {
  static const Catalogue catalogue = Build();
  return catalogue;
}

const ShortText& RowText(const std::vector<ShortText>& texts, int row) {
  static const ShortText kNone;
  if (row < 1 || row > kCatalogueRows) return kNone;
  return texts[static_cast<size_t>(row - 1)];
}

}  // namespace

int FindKnownFont(std::string_view file_name) {
  const auto& index = TheCatalogue().first_row;
  const auto found = index.find(file_name);
  return found == index.end() ? 0 : found->second;
}

const ShortText& CommonName(int row) {
  return RowText(TheCatalogue().common_names, row);
}

}  // namespace glyphdesk
