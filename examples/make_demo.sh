#!/bin/sh
# Writes the demo picture, examples/demo.ans, to standard output:
#   examples/make_demo.sh > examples/demo.ans
# The 16 foreground colours on each of the 8 backgrounds, the box drawing and
# shading characters of code page 437, blinking text, and a picture taller
# than the screen, so that it scrolls. It ends as art files do: a byte 26,
# then a SAUCE record describing it.
set -eu

esc=$(printf '\033')
crlf=$(printf '\r\n.')
crlf=${crlf%.}

# Bytes by their numbers, e.g. `bytes 201 205 187`.
bytes() {
  for b in "$@"; do printf "\\$(printf '%03o' "$b")"; done
}
# One byte repeated: `repeat BYTE COUNT`.
repeat() {
  i=0
  while [ "$i" -lt "$2" ]; do bytes "$1"; i=$((i + 1)); done
}
sgr() { printf '%s[%sm' "$esc" "$1"; }
line_end() { printf '%s' "$crlf"; }

picture() {
  printf '%s[0m%s[2J' "$esc" "$esc"

  # Title in a double-lined box.
  sgr '1;37;44'; bytes 201; repeat 205 30; bytes 187; sgr 0; line_end
  sgr '1;37;44'; bytes 186; printf '   glimvora  ANSI art viewer  '; bytes 186; sgr 0; line_end
  sgr '1;37;44'; bytes 200; repeat 205 30; bytes 188; sgr 0; line_end
  line_end

  # The colour table: a row per background, the attribute's value in each of
  # the 16 foregrounds (30-37 plain, then bold for the bright ones).
  for bg in 0 1 2 3 4 5 6 7; do
    sgr 0; printf ' bg %s  ' "$bg"
    for bold in 0 1; do
      for fg in 0 1 2 3 4 5 6 7; do
        sgr "$bold;3$fg;4$bg"
        # ANSI colour order to the PC's: red 1 is PC 4, blue 4 is PC 1, ...
        case $fg in 1) pc=4 ;; 3) pc=6 ;; 4) pc=1 ;; 6) pc=3 ;; *) pc=$fg ;; esac
        case $bg in 1) pcb=4 ;; 3) pcb=6 ;; 4) pcb=1 ;; 6) pcb=3 ;; *) pcb=$bg ;; esac
        printf ' %X%X ' "$pcb" "$((pc + 8 * bold))"
      done
    done
    sgr 0; line_end
  done
  line_end

  # Shading and blocks, then the whole run 0xB0-0xDF: shades, lines, corners.
  sgr '0;36'; printf ' shades  '; sgr '1;33;41'
  for b in 176 177 178 219 220 221 222 223; do bytes "$b" "$b" "$b" "$b"; done
  sgr 0; line_end
  sgr '0;36'; printf ' boxes   '; sgr '0;37;44'
  b=176
  while [ "$b" -le 223 ]; do bytes "$b"; b=$((b + 1)); done
  sgr 0; line_end
  line_end

  # Blinking text.
  printf '  '; sgr '5;1;31;47'; printf ' blinking: press Enter to leave '; sgr 0
  printf '  '; sgr '0;32'; printf 'steady'; sgr 0; line_end
  line_end

  # A tower of shades, taller than what is left of the screen: it scrolls,
  # and its top rows go up into the terminal's scrollback.
  row=1
  while [ "$row" -le 16 ]; do
    sgr '0;37'; printf ' %02d ' "$row"
    sgr '1;34;40'; repeat 176 "$row"
    sgr '0;36;44'; repeat 177 "$((row / 2 + 1))"
    sgr '1;36;46'; repeat 178 4
    sgr '1;37;46'; repeat 219 2
    sgr 0; line_end
    row=$((row + 1))
  done
  sgr '0;35'; printf ' the end'; sgr 0; line_end
}

picture > "${TMPDIR:-/tmp}/glimvora-demo.$$"
trap 'rm -f "${TMPDIR:-/tmp}/glimvora-demo.$$"' EXIT
size=$(wc -c < "${TMPDIR:-/tmp}/glimvora-demo.$$")
lines=$(tr -dc '\n' < "${TMPDIR:-/tmp}/glimvora-demo.$$" | wc -c)

le16() { bytes $(($1 & 255)) $(($1 >> 8 & 255)); }
le32() { bytes $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }

cat "${TMPDIR:-/tmp}/glimvora-demo.$$"
bytes 26
# SAUCE record, 128 bytes: id and version, title, author, group, date,
# size of the picture, character data of type ANSi, 80 columns by the
# number of lines, no comments, no flags, the font.
printf 'SAUCE00'
printf '%-35.35s' 'glimvora demo'
printf '%-20.20s' 'glimvora'
printf '%-20.20s' 'glimvora examples'
printf '20261222'
le32 "$size"
bytes 1 1
le16 80
le16 "$lines"
le16 0
le16 0
bytes 0 0
printf 'IBM VGA'
repeat 0 15
