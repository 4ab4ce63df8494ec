#!/bin/sh
# The DOS program end to end in DOSBox, headless: every case runs in one
# DOSBox session from a batch file, and each screen it leaves (every cell,
# glyph and attribute, bit 7 included, and the cursor) is compared with the
# screen the shared console model gives for the same run on the host.
#   tests/dos/dosbox_test.sh DOS_BUILD EXPECTED_SCREEN
# DOS_BUILD holds GLIMVORA.COM and tools/ (make dos); EXPECTED_SCREEN is the
# host's dos_expected_screen, with dos_expected_screen_wide beside it. Set
# KEEP=1 to keep the DOS folder afterwards.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
dos_build=$(cd "$1" && pwd)
expected_screen=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
# The same run with the other builds' arithmetic, beside it.
expected_screen_wide=${expected_screen}_wide

if ! command -v dosbox >/dev/null 2>&1; then
  echo "SKIP: the DOSBox tests need dosbox (scripts/setup.sh dos installs it as root)"
  exit 0
fi

drive=$(mktemp -d "${TMPDIR:-/tmp}/glimvora-dos.XXXXXX")
chmod 755 "$drive"
cleanup() { [ "${KEEP:-0}" = 1 ] && echo "DOS folder kept: $drive" || rm -rf "$drive"; }
trap cleanup EXIT

# --- the C: drive: the program, the tools and the files the cases use ---
cp "$dos_build/GLIMVORA.COM" "$dos_build"/tools/*.COM "$drive/"
fixtures=$root/tests/fixtures
cp "$root/examples/demo.ans" "$drive/DEMO.ANS"
cp "$fixtures/colours_moves_erases.ans" "$drive/COLOURS.ANS"
cp "$fixtures/tall_40_rows.ans" "$drive/TALL40.ANS"
cp "$fixtures/dos_window_taller_until_guard.ans" "$drive/TALLWIN.ANS"
cp "$fixtures/ctrl_z_ends_the_input.ans" "$drive/CTRLZ.ANS"
cp "$fixtures/startup_colour_then_blink.ans" "$drive/START.ANS"
cp "$fixtures/colours_moves_erases.ans" "$drive/DELETE.ANS"
cp "$fixtures/colours_moves_erases.ans" "$drive/TAIL.ANS"
cp "$fixtures/colours_moves_erases.ans" "$drive/BREAK.ANS"
cp "$fixtures/dos_cursor_sum_overflows.ans" "$drive/SUM16.ANS"
cp "$fixtures/dos_long_parameter.ans" "$drive/LONGNUM.ANS"
# Long enough to be still on its way to the screen a quarter of a second
# after the start, on any machine (DOSBox takes about 2 s for it here).
i=0
{
  while [ $i -lt 400 ]; do cat "$fixtures/tall_40_rows.ans"; i=$((i + 1)); done
  printf '\r\nthe final line'
} > "$drive/LONG.ANS"
mkdir "$drive/ADIR" "$drive/LOCKED"
cp "$fixtures/colours_moves_erases.ans" "$drive/LOCKED/RO.ANS"

# The longest command tail, 127 bytes: every byte from 0 to 32 as a
# separator, "/T", and a name whose last byte is the 127th.
{
  printf '\177'
  i=0
  while [ $i -le 32 ]; do printf "\\$(printf %03o $i)"; i=$((i + 1)); done
  printf '/T'
  printf '%84s' ''
  printf 'TAIL.ANS'
} > "$drive/T127.TLF"
[ "$(wc -c < "$drive/T127.TLF")" -eq 128 ] || { echo "FAIL: the 127-byte tail file is not 128 bytes"; exit 1; }
# A double quote is an ordinary character: the quoted name is not DEMO.ANS.
printf '\013 "DEMO.ANS"' > "$drive/QUOTED.TLF"

# A file that the system will not delete. DOSBox has no read-only
# attribute of its own (its ATTRIB does nothing): a file is read-only when
# the host refuses its deletion, here in a folder DOSBox may not write. Root
# may write anywhere, so as root DOSBox runs as nobody.
run_as=""
locked=yes
if [ "$(id -u)" -eq 0 ]; then
  if command -v setpriv >/dev/null 2>&1 && id nobody >/dev/null 2>&1; then
    run_as="setpriv --reuid=nobody --regid=$(id -g nobody) --clear-groups"
    chown -R nobody "$drive"
    chown root "$drive/LOCKED" "$drive/LOCKED/RO.ANS"
  else
    locked=no
  fi
fi
chmod 555 "$drive/LOCKED"

# --- the cases ---
# name | a command before the run, or <FILE for standard input | keys (BIOS
#   words) | status | options of the expected screen, or - for none | the
#   program's arguments, or TAIL:FILE and the arguments the tail holds
cases=$(cat <<'EOF'
demo||4800,1C0D|0||DEMO.ANS
colours||3B00,8600,1C0D|0||COLOURS.ANS
scrolled||1C0D|0||TALL40.ANS
ctrl-z||1C0D|0||CTRLZ.ANS
usage||1C0D|0||
usage-?||1C0D|0||?
usage-/?||1C0D|0||/? DEMO.ANS
open-failure||1C0D|1||MISSING.ANS
open-failure-/T||1C0D|1||/T MISSING.ANS
open-failure-29||1C0D|1||ABCDEFGHIJKLMNOPQRSTUVWXYZ123
open-failure-dir||1C0D|1||ADIR
delete||4800,1C0D|0||/t DELETE.ANS
stdin|<DEMO.ANS|1C0D|0|--stdin DEMO.ANS|/T
read-only||1C0D|1||/T LOCKED\RO.ANS
rows-50|VMODE 50|1C0D|0|--rows 50|TALLWIN.ANS
graphics|VMODE 13|1C0D|0|--graphics|COLOURS.ANS
start-colour|VMODE FILL 9F 5 A|1C0D|0|--fill 9F --cursor 5,10|START.ANS
usage-colour|VMODE FILL 9F 0 18|1C0D|0|--fill 9F --cursor 0,24|
tail-127||1C0D|0||TAIL:T127.TLF /T TAIL.ANS
tail-quoted||1C0D|1||TAIL:QUOTED.TLF "DEMO.ANS"
arithmetic-cursor||1C0D|0||SUM16.ANS
arithmetic-number||1C0D|0||LONGNUM.ANS
ctrl-break|BREAK 12|4800|255|--break-in-wait|/T BREAK.ANS
ctrl-break-display|BREAK 5|1C0D|255|-|/T LONG.ANS
EOF
)

# Every picture of the art corpus, read in place through a link on the
# DOS drive under a short name.
corpus=${GLIMVORA_CORPUS:-$root/../shared/corpus}
if [ -d "$corpus" ]; then
  mkdir "$drive/CORPUS"
  find "$corpus" -type f -iname '*.ans' | sort | awk '{ printf "%s\tA%02d.ANS\n", $0, NR }' > "$drive/corpus.txt"
  while IFS="$(printf '\t')" read -r art name; do
    ln -s "$art" "$drive/CORPUS/$name"
    cases="$cases
corpus-$name||1C0D|0||CORPUS\\$name"
  done < "$drive/corpus.txt"
else
  echo "SKIP: the corpus cases: no art corpus at $corpus (set GLIMVORA_CORPUS)"
fi

# A case's program arguments as the host's run gets them.
host_arguments() { case $1 in TAIL:*) echo "${1#* }" ;; *) echo "$1" ;; esac; }

crlf() { printf '%s\r\n' "$@"; }
{
  crlf '@echo off'
  n=0
  echo "$cases" | while IFS='|' read -r name before keys status options arguments; do
    n=$((n + 1))
    crlf "CLS"
    case $before in
      '' | '<'*) ;;
      *) crlf "$before" ;;
    esac
    crlf "KEYS ${keys:-}" | sed 's/,/ /g'
    input=""
    case $before in '<'*) input=" $before" ;; esac
    case $arguments in
      TAIL:*) tail_file=${arguments#TAIL:}; crlf "TAIL GLIMVORA.COM ${tail_file%% *} > C$n.OUT" ;;
      *) crlf "GLIMVORA $arguments$input > C$n.OUT" ;;
    esac
    if [ "$status" -eq 255 ]; then
      crlf "IF ERRORLEVEL 255 ECHO ok> C$n.ST"
    else
      crlf "IF ERRORLEVEL $status IF NOT ERRORLEVEL $((status + 1)) ECHO ok> C$n.ST"
    fi
    crlf "SCREEN C$n.SCR"
  done
  crlf 'EXIT'
} > "$drive/RUN.BAT"

# The screens the model gives, from the files as they are before the run.
n=0
echo "$cases" > "$drive/cases.txt"
while IFS='|' read -r name before keys status options arguments; do
  n=$((n + 1))
  [ "$options" = - ] && continue
  # shellcheck disable=SC2046,SC2086
  (cd "$drive" && "$expected_screen" --keys "$keys" $options -- $(host_arguments "$arguments")) > "$drive/C$n.EXP" ||
    { echo "FAIL $name: no expected screen"; exit 1; }
  # Where the DOS build's arithmetic matters, the other builds show another screen.
  case $name in
    arithmetic-*)
      # shellcheck disable=SC2046,SC2086
      (cd "$drive" && "$expected_screen_wide" --keys "$keys" $options -- $(host_arguments "$arguments")) > "$drive/C$n.WID"
      if cmp -s "$drive/C$n.EXP" "$drive/C$n.WID"; then
        echo "FAIL $name: the other builds' arithmetic gives the same screen"
        exit 1
      fi ;;
  esac
done < "$drive/cases.txt"

cat > "$drive/dosbox.conf" <<'EOF'
[sdl]
output=surface
[dosbox]
machine=svga_s3
[cpu]
core=auto
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
tandy=off
[sblaster]
sbtype=none
[gus]
gus=false
[midi]
mpu401=none
[dos]
keyboardlayout=none
EOF

started=$(date +%s)
# shellcheck disable=SC2086
if ! HOME=$drive SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 $run_as \
    dosbox -conf "$drive/dosbox.conf" -noconsole -c "mount c $drive" -c "c:" -c "RUN.BAT" \
    > "$drive/dosbox.log" 2>&1; then
  echo "FAIL: DOSBox did not finish the cases (log: $drive/dosbox.log)"
  KEEP=1
  exit 1
fi
echo "DOSBox ran the cases in $(($(date +%s) - started)) s"

# --- the checks ---
failures=0
fail() { echo "FAIL $name: $*"; failures=$((failures + 1)); }
# DOSBox writes file names in upper case.
file() { ls "$drive" | grep -ix "$1" | sed "s|^|$drive/|"; }

n=0
while IFS='|' read -r name before keys status options arguments; do
  n=$((n + 1))
  state=$(file "C$n.ST")
  if [ -z "$state" ] || [ "$(tr -d '\r\n ' < "$state")" != ok ]; then
    fail "the exit status is not $status"
  fi
  screen=$(file "C$n.SCR")
  if [ -z "$screen" ]; then
    fail "no screen was written"
  elif [ "$options" = - ]; then
    : # a screen that depends on timing: the case's own checks below
  elif ! differences=$("$expected_screen" --compare "$drive/C$n.EXP" "$screen"); then
    fail "the screen differs from the model's:"
    echo "$differences" | sed 's/^/    /'
  fi
  out=$(tr -d '\r' < "$(file "C$n.OUT")")
  case $name in
    ctrl-break-display)
      # The break came during the display: its final line never showed, the
      # Enter typed ahead was dropped, and the file stays.
      [ -f "$drive/LONG.ANS" ] || fail "LONG.ANS was deleted after the break"
      [ "$(head -n 1 "$screen" | cut -d' ' -f6)" = 0 ] || fail "keys were left in the keyboard buffer"
      glyphs=$(tail -n +2 "$screen" | od -An -v -tu1 -w2 | awk '{ printf "%c", $1 }')
      case $glyphs in *"^C"*) ;; *) fail "no ^C on the screen" ;; esac
      case $glyphs in *"the final line"*) fail "the break was acted on only after the display" ;; esac
      [ -z "$out" ] || fail "wrote \"$out\"" ;;
    ctrl-break)
      [ -f "$drive/BREAK.ANS" ] || fail "BREAK.ANS was deleted after the break"
      [ -z "$out" ] || fail "wrote \"$out\"" ;;
    delete | tail-127)
      [ -z "$(file "${arguments##* }")" ] || fail "${arguments##* } was not deleted"
      [ -z "$out" ] || fail "wrote \"$out\"" ;;
    read-only)
      if [ "$locked" = no ]; then
        echo "SKIP $name: as root without setpriv, no file can be kept from deletion"
        continue
      fi
      [ -f "$drive/LOCKED/RO.ANS" ] || fail "the read-only file was deleted"
      case $out in
        "glimvora: cannot delete LOCKED\\RO.ANS: "*) ;;
        *) fail "the line is \"$out\", not one naming LOCKED\\RO.ANS" ;;
      esac ;;
    *)
      [ -z "$out" ] || fail "wrote \"$out\" to standard output" ;;
  esac
  [ -f "$drive/DEMO.ANS" ] || fail "DEMO.ANS is gone"
done < "$drive/cases.txt"

if [ "$failures" -ne 0 ]; then
  KEEP=1
  echo "$failures DOSBox check(s) failed"
  exit 1
fi
echo "PASS: $n DOSBox cases"
