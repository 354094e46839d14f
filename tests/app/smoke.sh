#!/usr/bin/env bash
# Starts the real configurator under Xvfb from an empty folder, finds its
# window by title, closes it through the window system, and checks what it
# left beside itself.
set -euo pipefail
# smoke.sh EXE CLOSER            runs a copy of EXE in an empty folder
# smoke.sh --install BUILD CLOSER installs BUILD into an empty folder and
#                                 runs the installed program from there
if [ "$1" = "--install" ]; then
  build="$2"; closer="$3"
  work="$(mktemp -d)"
  cmake --install "$build" --prefix "$work" >/dev/null
  for f in kelvan-cli kelvan.desktop kelvan.png LANGUAGE/English.lng LANGUAGE/Italian.lng LANGUAGE/German.lng \
           LANGUAGE/DefaultFlag.bmp IODD/Talvex-pic.png IODD/Talvex-icon.png IODD/Talvex-logo.png; do
    [ -e "$work/$f" ] || { echo "installed folder lacks $f"; exit 1; }
  done
  exe="$work/Kelvan_IOLink_Slave"
else
  exe="$1"; closer="$2"
  work="$(mktemp -d)"
  cp "$exe" "$work/"
fi
trap 'kill "${app:-0}" "${xvfb:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT

# A free display number.
for n in $(seq 90 140); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { disp=":$n"; break; }
done
Xvfb "$disp" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${disp#:}" ] && break; sleep 0.1; done

export DISPLAY="$disp"
unset QT_QPA_PLATFORM
(cd "$work" && exec "./$(basename "$exe")") >/dev/null 2>&1 &
app=$!

"$closer" "Talvex - Configurator CX40217 - IO-Link Slave / EtherNet/IP Slave " 20
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then echo "the configurator did not end after the close request"; exit 1; fi
wait "$app" || { echo "the configurator exited with an error"; exit 1; }

for d in MASTER PROJECTS LANGUAGE IODD; do
  [ -d "$work/$d" ] || { echo "folder $d missing"; exit 1; }
done
expected='<Conf_Settings><lastproj><projectname/></lastproj><lastipadd><ipaddress>192.168.2.205</ipaddress></lastipadd><lastlang><language>English</language></lastlang><lastinternet><enable_internet>0</enable_internet><enable_update>0</enable_update><enable_jump_field_tables>0</enable_jump_field_tables><Double_Click_Auto_Size>0</Double_Click_Auto_Size></lastinternet><lastwindow><IOLinkWindowWidth>1300</IOLinkWindowWidth><IOLinkWindowHeight>720</IOLinkWindowHeight></lastwindow></Conf_Settings>'
actual="$(cat "$work/Kelvan.xml")"
if [ "$actual" != "$expected" ]; then
  echo "Kelvan.xml differs:"; echo "$actual"; exit 1
fi
echo "smoke test passed"
