#!/usr/bin/env bash
# What Kelmora writes into files users already have, run where they run: a
# hand-written batch file and a DOSBox configuration, each saved by Kelmora with
# options, then run in DOSBox without a screen or sound. The DOS environment
# afterwards must hold the chosen variables, and the user's own lines must have
# run. Also: a gamma value given as bytes of another code page reaches the file
# as those bytes, and a document saved twice is the same bytes.
set -euo pipefail
kelmora=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir c
fail() { echo "$*"; exit 1; }

# DOSBox writes its own configuration into the home folder on its first start.
rundosbox() {
    HOME=$work SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 dosbox -conf "$1" -exit >dosbox.log 2>&1 ||
        { cat dosbox.log; fail "DOSBox did not run $1"; }
}

# The environment DOS ended with, one line each, without the CR of DOS's line ends.
holds() {
    tr -d '\r' <"$1" | grep -qx "$2" || { echo "$1:"; cat "$1"; fail "$1 does not hold $2"; }
}

# A launcher batch file, as a user writes one: lower case, another variable, and the game's own lines.
printf '@echo off\r\nrem Voodoo tweaks for the game\r\nset sst_grxclk=55\r\nset BLASTER=A220\r\necho game ran > C:\\RAN.TXT\r\n' \
    >c/GAME.BAT
"$kelmora" c/GAME.BAT --fast-memory --gamma 1.3 --no-vsync -o c/GAME.BAT
printf '@echo off\r\nrem Voodoo tweaks for the game\r\nSET SST_FASTMEM=1\r\nSET SST_VSYNC=0\r\nSET SST_GRXCLK=55\r\nSET SST_GAMMA=1.3\r\nset BLASTER=A220\r\necho game ran > C:\\RAN.TXT\r\n' \
    >expected
cmp -s c/GAME.BAT expected || { od -c c/GAME.BAT; fail "c/GAME.BAT holds something else"; }
cp c/GAME.BAT once.bat
"$kelmora" c/GAME.BAT -o c/GAME.BAT
cmp -s c/GAME.BAT once.bat || fail "saved twice, c/GAME.BAT changed"

# Without a screen or sound card, as the tests run.
headless=$'[sdl]\noutput=surface\n\n[mixer]\nnosound=true\n'
cat >run.conf <<CONF
$headless
[autoexec]
mount c "$work/c"
c:
call GAME.BAT
set > C:\\ENV.TXT
exit
CONF
rundosbox run.conf
for line in SST_FASTMEM=1 SST_VSYNC=0 SST_GRXCLK=55 SST_GAMMA=1.3 BLASTER=A220; do holds c/ENV.TXT "$line"; done
holds c/RAN.TXT "game ran *"

# A DOSBox configuration whose [autoexec] Kelmora has never seen: the block goes at its top.
rm c/ENV.TXT c/RAN.TXT
cat >game.conf <<CONF
# my game
$headless
[autoexec]
# Lines in this section will be run at startup.
mount c "$work/c"
echo dosbox ran > C:\\RAN.TXT
set > C:\\ENV.TXT
exit
CONF
cp game.conf before.conf
"$kelmora" game.conf --clock 57 --24bpp -o game.conf
diff <(grep -v '^SET SST_' game.conf) before.conf >/dev/null || fail "game.conf lost or changed lines of its own"
[ "$(grep -n '^SET SST_' game.conf)" = $'9:SET SST_GRXCLK=57\n10:SET SST_VIDEO_24BPP=1' ] || { cat game.conf; fail "the block is not at the top of [autoexec]"; }
rundosbox game.conf
for line in SST_GRXCLK=57 SST_VIDEO_24BPP=1; do holds c/ENV.TXT "$line"; done
holds c/RAN.TXT "dosbox ran *"

# Bytes of another code page: Latin-1 å as the option's one byte, and a CP850 é in the file kept.
printf 'rem caf\x82\r\nSET SST_RGAMMA=0.9\x82\r\n' >cp850.bat
"$kelmora" cp850.bat --gamma $'1.2\xe5' -p >printed 2>/dev/null
printf 'rem caf\x82\r\nSET SST_GRXCLK=50\r\nSET SST_GAMMA=1.2\xe5\r\nSET SST_RGAMMA=0.9\x82\r\n' >expected
cmp -s printed expected || { od -c printed; fail "the bytes of another code page did not pass unchanged"; }
echo "DOSBox ran a batch file and a configuration that Kelmora wrote; the environment held the choices and the user's lines ran."
