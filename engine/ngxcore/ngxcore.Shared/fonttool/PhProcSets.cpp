// The PostScript procedure sets of the proof print-out's common header.
#include "fonttool/PhPrint.h"

namespace ngxcore {

// The error handler: on an error it ends the page and prints one that names
// the command, the error with a word of help, and the operand stack.
const char qheadalp_ps0[] = R"PS(
/ErrHelp 5 dict def
ErrHelp begin
/stackunderflow (operand stack underflow) def
/undefined (this name is not defined in a dictionary) def
/VMerror (you have used up all the printer's memory) def
/typecheck (operator was expecting a different type of operand) def
/ioerror (input/output error occured) def
end
/ErrHandler {
  errordict /handleerror {
    $error begin
    showpage initgraphics
    /Helvetica findfont 14.4 scalefont setfont
    /ErrY 720 def
    /ErrLine { 72 ErrY moveto show /ErrY ErrY 18 sub def } def
    /ErrText { dup type /stringtype ne { 256 string cvs } if } def
    (Offending Command = ) 72 ErrY moveto show /command load ErrText show /ErrY ErrY 18 sub def
    (Error = ) 72 ErrY moveto show errorname ErrText show /ErrY ErrY 18 sub def
    ErrHelp errorname known { ErrHelp errorname get ErrLine } if
    (Stack =) ErrLine
    currentdict /ostack known {
      ostack type /arraytype eq { ostack { ErrText ErrLine } forall } if
    } if
    showpage
    end
  } put
} def
ErrHandler
)PS";

// Short names, the test fonts and the showing of 16-bit character codes.
const char qheadalp_ps1[] = R"PS(
/bdef { bind def } bind def
/edef { exch def } bdef
/ldef { load def } bdef
/n /newpath ldef /m /moveto ldef /rm /rmoveto ldef /l /lineto ldef /rl /rlineto ldef
/c /curveto ldef /p /pop ldef /cp /closepath ldef /s /stroke ldef /f /fill ldef
/t /show ldef /gs /gsave ldef /gr /grestore ldef /lw /setlinewidth ldef
/sw /stringwidth ldef /pg /showpage ldef
/FontScale 14 def
/TestFonts [ /TestFont /TestFont1 /TestFont2 /TestFont3 /TestFont4 /TestFont5 /TestFont6
  /TestFont7 /TestFont8 /TestFont9 /TestFont10 /TestFont11 /TestFont12 /TestFont13
  /TestFont14 /TestFont15 /TestFont16 /TestFont17 /TestFont18 /TestFont19 ] def
/selfont { dup 19 gt { pop 0 } if TestFonts exch get findfont FontScale scalefont setfont } bdef
/OneChar 1 string def
/show16 {
  /Str16 edef
  0 2 Str16 length 2 sub {
    /I16 edef
    Str16 I16 get selfont
    OneChar 0 Str16 I16 1 add get put OneChar show
  } for
} bdef
)PS";

// Page set-up, the frames and the point and line marks.
const char qheadalp_ps2[] = R"PS(
/i { initgraphics 0.36 dup scale /Courier findfont 10 0.36 div scalefont setfont
  280 2200 translate -90 rotate 0 lw } bdef
/sqr2 { n -500 -500 m 1500 -500 l 1500 1500 l -500 1500 l cp s } bdef
/sqr { sqr2 n -500 0 m 1500 0 l s n 0 -500 m 0 1500 l s } bdef
/PtOps 4 dict def
PtOps begin
/M { 2 copy /Cy edef /Cx edef Cusp } bdef
/L { 2 copy /Cy edef /Cx edef Cusp } bdef
/C { /Y3 edef /X3 edef /Y2 edef /X2 edef /Y1 edef /X1 edef
  n Cx Cy m X1 Y1 l s n X2 Y2 m X3 Y3 l s
  X1 Y1 Bcntl X2 Y2 Bcntl X3 Y3 Smooth /Cx X3 def /Cy Y3 def } bdef
/Z { } bdef
end
/point {
  [ { /M 3 array astore } { /L 3 array astore } { /C 7 array astore } { [ /Z ] } pathforall ] /Pts edef
  gs Pts { aload pop PtOps exch get exec } forall gr
} bdef
/sline { /Sy1 edef /Sx1 edef /Sy0 edef /Sx0 edef
  Sx0 dup cvi eq Sy0 dup cvi eq and { gs 6 lw n Sx0 Sy0 m Sx1 Sy1 l s gr } if } bdef
)PS";

// The glyph in grey steps, the check box, the second page and the hint notes.
const char qheadalp_ps3[] = R"PS(
/sst { gs 0.9 setgray f gr gs 0.6 setgray 6 lw s gr gs 0 setgray 0 lw s gr
  /HintList where { pop HintList { aload pop shint } forall } if } bdef
/sstproc { /Gp edef gs Gp 0.9 setgray f gr gs Gp 0.6 setgray 6 lw s gr gs Gp 0 lw s gr
  /HintList where { pop HintList { aload pop shint } forall } if } bdef
/chkbox { n 1700 1300 m 200 0 rl 0 150 rl -200 0 rl cp s 1720 1340 m (check) t } bdef
/Page2 { /Glyph edef
  i sqr /Glyph load sstproc gs Glyph point gr chkbox
  0 1300 m
  1 1 24 { /Sz edef gs TestFonts 0 get findfont Sz 5 mul scalefont setfont <01> t currentpoint gr m } for
  /Hint where { pop 1000 1300 m Hint t } if
  pg } bdef
/xh { /Hp edef /Hw edef /Hx edef
  gs [8 6] 0 setdash n Hx -500 m Hx 1500 l s n Hx Hw add -500 m Hx Hw add 1500 l s gr
  Hx 1520 m Hw 12 string cvs t ( ) t Hp 12 string cvs t } bdef
/yh { /Hp edef /Hw edef /Hy edef
  gs [8 6] 0 setdash n -500 Hy m 1500 Hy l s n -500 Hy Hw add m 1500 Hy Hw add l s gr
  1520 Hy m Hw 12 string cvs t ( ) t Hp 12 string cvs t } bdef
)PS";

// Dashed hints, the draft pages of twelve glyphs and the point marks.
const char qheadalp_ps4[] = R"PS(
/shint { gs [8 6] 0 setdash n m l s gr } bdef
/da [ [100 0] [600 0] [1100 0] [1600 0] [100 450] [600 450] [1100 450] [1600 450]
  [100 900] [600 900] [1100 900] [1600 900] ] def
/di 0 def
/DraftBegin { /di 0 def i } bdef
/DraftEnd { di 0 gt { /foot where { pop 100 60 m foot t } if pg } if /di 0 def } bdef
/Draft { /Dproc edef /Ddx edef /Dcode edef
  gs da di get aload pop translate 0.25 dup scale /Dproc load sstproc gr
  gs da di get aload pop translate 0 -60 m Dcode 12 string cvs t (  Delta X ) t Ddx 12 string cvs t gr
  /di di 1 add def di 12 eq { DraftEnd i } if } bdef
/DeltaXLine { n dup -500 m 1500 l s } bdef
/box { /Bs edef /By edef /Bx edef n Bx Bs sub By Bs sub m Bs 2 mul 0 rl 0 Bs 2 mul rl Bs -2 mul 0 rl cp } bdef
/Cusp { 6 box s } bdef
/Smooth { 6 box f } bdef
/Symet { n 6 0 360 arc f } bdef
/Bcntl { 3 box f } bdef
)PS";

}  // namespace ngxcore
