# Code page 437 on the terminal: every byte's glyph in a UTF-8 locale (the
# base screen's separator line, the arrows of the hint line, boxes, blocks),
# and the terminal's line-drawing set with ASCII stand-ins in the C locale.
source "$(dirname "$0")/tmux_lib.sh"

start utf8 80 25 "$(probe "TERM=xterm-256color LC_ALL=C.UTF-8" glyphs)"
wait_for READY

expected_table='0x:   ☺ ☻ ♥ ♦ ♣ ♠ • ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼     ┌──┐
1x: ► ◄ ↕ ‼ ¶ § ▬ ↨ ↑ ↓ → ← ∟ ↔ ▲ ▼     │  │
2x:   ! " # $ % & '"'"' ( ) * + , - . /     └──┘
3x: 0 1 2 3 4 5 6 7 8 9 : ; < = > ?
4x: @ A B C D E F G H I J K L M N O
5x: P Q R S T U V W X Y Z [ \ ] ^ _
6x: ` a b c d e f g h i j k l m n o
7x: p q r s t u v w x y z { | } ~ ⌂
8x: Ç ü é â ä à å ç ê ë è ï î ì Ä Å
9x: É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
Ax: á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »
Bx: ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
Cx: └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
Dx: ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
Ex: α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
Fx: ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ '$'\xc2\xa0'  # 0xFF is a no-break space
table="$(screen | sed -n '3,18p' | sed 's/ *$//')"
[ "$table" = "$expected_table" ] || fail "glyph table
$(diff <(echo "$expected_table") <(echo "$table"))"

line="$(printf '─%.0s' $(seq 80))"
[ "$(row 22)" = "$line" ] || fail "row 22 is not a line of 80 box-drawing characters"
[ "$(row 23)" = "          ← → then ↓ or ENTER, or 1st letter," ] || fail "hint line: $(row 23)"
tm send-keys -t utf8 Enter
wait_exit 0

# The C locale: line drawing through the terminal's alternate character set
# (shifted in with SO), arrows as its arrows, letters as ASCII stand-ins.
start ascii 80 25 "$(probe "TERM=tmux-256color LC_ALL=C" glyphs)"
wait_for READY
screen -e | sed -n '23p' | grep -qF "$(printf '\016')$(printf 'q%.0s' $(seq 80))" ||
    fail "row 22 is not drawn with the line-drawing set"
[ "$(row 2)" = "0x:   o o * \` * * ~ # o # * * * * *     lqqk" ] || fail "row 0x in the C locale: $(row 2)"
[ "$(row 10)" = "8x: C u e a a a a c e e e i i i A A" ] || fail "row 8x in the C locale: $(row 10)"
tm send-keys -t ascii Enter
wait_exit 0
echo "glyphs shown"
