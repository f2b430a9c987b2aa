#!/bin/bash
# Times varobel against qpdf and mutool doing the same job (lock a PDF with
# RC4-128, empty user password, no rights granted) and against a floor that only
# maps the input file, runs RC4 over it once in 64 KiB blocks and writes each
# block out, on generated inputs: 2,000 text pages with object streams, 256
# pages of images making 192 MiB, 50,000 small pages with a classic
# cross-reference table and the same with object streams, 20,000 pages whose
# own resources name the same ICCBased, CalRGB, Separation, DeviceN and Indexed
# colour spaces, 50,000 small pages typeset by plain pdfTeX and the same
# rewritten by qpdf with object streams, and a one-page file of about 1 KiB
# whose time is mostly start-up. Prints, per input, each one's median wall time
# and peak memory, varobel's ratios and whether its targets are met:
#   time:   at most half the faster peer's, or 1.2 times the floor's, whichever
#           is larger; on the colour-space input, at most half mutool's;
#   memory: at most the input size plus a quarter plus 64 MiB, and on the
#           page-heavy inputs (the 50,000-page, pdfTeX and colour-space ones)
#           below mutool's.
#
#   bench/compare.sh            (as root, installs qpdf, mutool, hyperfine, time
#                                and pdfTeX with plain TeX if missing)
#
# Environment: VAROBEL_BENCH_RUNS (timed runs per command, default 5; the
# one-page input gets at least 100 after 10 warm-up runs),
# VAROBEL_BENCH_TIMEOUT (seconds one run may take, default 600),
# VAROBEL_BENCH_BINARY (a filter to time instead of building build/release/varobel),
# VAROBEL_BENCH_ONLY (make and time only the inputs whose name holds this text).
# Inputs are cached in build/bench-inputs/ and made again only when missing or
# older than a generator. Exit status: 0 when varobel meets every target,
# 1 when it misses one or fails, 2 when the bench itself cannot run.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${VAROBEL_BENCH_RUNS:-5}"
run_timeout="${VAROBEL_BENCH_TIMEOUT:-600}"
inputs="$root/build/bench-inputs"
work="$root/build/bench-compare"
generators="$root/bench/generate"
# A fixed placeholder for the peers' commands, used for benchmarking only.
# varobel makes its own owner password and never shows it.
peer_owner="bench-owner"

say() { echo "$*" >&2; }
die() { say "compare.sh: $*"; exit 2; }

# --- tools -------------------------------------------------------------------
VAROBEL_WITH_PEERS=1 "$root/scripts/install-dependencies.sh" || die "missing dependencies"
install_missing() {  # Debian package, then a command that succeeds when it is there
  local package="$1"
  shift
  "$@" > /dev/null 2>&1 && return
  [ "$(id -u)" = 0 ] || die "missing Debian package $package; run as root to install it"
  apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$package" >&2
}
install_missing time test -x /usr/bin/time
install_missing python3 command -v python3
# pdftex comes with texlive-binaries, but the format it starts from and plain
# TeX itself with texlive-base.
install_missing texlive-base kpsewhich -engine=pdftex pdftex.fmt plain.tex
for tool in qpdf mutool hyperfine g++ cmake timeout pdftex; do
  command -v "$tool" > /dev/null || die "missing $tool"
done
mkdir -p "$inputs" "$work"

varobel="${VAROBEL_BENCH_BINARY:-}"
if [ -n "$varobel" ]; then
  [ -x "$varobel" ] || die "VAROBEL_BENCH_BINARY=$varobel is not an executable"
else
  varobel="$root/build/release/varobel"
  say "building varobel (log: $work/build.log)"
fi
if [ -z "${VAROBEL_BENCH_BINARY:-}" ] && ! { cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release &&
       cmake --build "$root/build/release" --target varobel -j "$(nproc 2> /dev/null || echo 2)"; } \
     > "$work/build.log" 2>&1; then
  say "varobel does not build; the peers are timed without it (see $work/build.log)"
  varobel=""
fi

floor="$work/rc4_floor"
if [ ! -x "$floor" ] || [ "$root/bench/floor/rc4_floor.cpp" -nt "$floor" ]; then
  g++ -std=c++20 -O2 -Wall -Wextra -Wpedantic "$root/bench/floor/rc4_floor.cpp" -lcrypto -o "$floor" ||
    die "the floor does not build"
fi

# --- inputs ------------------------------------------------------------------
# name|targets of its own|generator and its arguments, the output file to come
#   page-heavy: peak memory below mutool's
#   half-mutool: wall time at most half mutool's, in place of the usual bound
#   start-up: so quick that it takes many runs to time
input_specs=(
  "text-2000-objstm||make_input.py text 2000 --object-streams"
  "images-256||make_input.py images 256"
  "small-50000-classic|page-heavy|make_input.py small 50000"
  "small-50000-objstm|page-heavy|make_input.py small 50000 --object-streams"
  "colour-20000|page-heavy half-mutool|make_input.py colour 20000"
  "pdftex-50000-classic|page-heavy|make_pdftex.py 50000"
  "pdftex-50000-objstm|page-heavy|make_pdftex.py 50000 --object-streams"
  "one-page|start-up|make_input.py small 1"
)
selected=()
for spec in "${input_specs[@]}"; do
  IFS='|' read -r name _ generator <<< "$spec"
  [[ "$name" == *"${VAROBEL_BENCH_ONLY:-}"* ]] || continue
  selected+=("$spec")
  file="$inputs/$name.pdf"
  if [ ! -s "$file" ] || [ -n "$(find "$generators" -name '*.py' -newer "$file")" ]; then
    say "generating $name"
    # shellcheck disable=SC2086
    PYTHONDONTWRITEBYTECODE=1 python3 "$generators"/$generator "$file"
    status=0
    qpdf --check "$file" > "$work/check.txt" 2>&1 || status=$?
    if [ "$status" != 0 ]; then
      rm -f "$file"
      cat "$work/check.txt" >&2
      die "generated $name does not pass qpdf --check (status $status)"
    fi
  fi
done

# --- runs --------------------------------------------------------------------
command_for() {  # tool input output -> one shell command line
  case "$1" in
    varobel) printf '%q < %q > %q' "$varobel" "$2" "$3" ;;
    qpdf) printf 'qpdf --allow-weak-crypto --encrypt "" %q 128 --print=none --modify=none --extract=n --annotate=n --form=n --assemble=n --accessibility=n --modify-other=n --use-aes=n -- %q %q' \
            "$peer_owner" "$2" "$3" ;;
    mutool) printf 'mutool clean -E rc4-128 -O %q -P -3904 %q %q' "$peer_owner" "$2" "$3" ;;
    floor) printf '%q %q > %q' "$floor" "$2" "$3" ;;
  esac
}

# Checks a locked copy: qpdf reads it cleanly with the empty user password,
# it is RC4 with a 128-bit key, revision 3, no rights, and has every page.
check_locked() {  # output pages -> "ok" or what is wrong
  local out="$1" pages="$2" status=0 found
  qpdf --check "$out" > "$work/check.txt" 2>&1 || status=$?
  [ "$status" = 0 ] || { echo "qpdf --check status $status"; return; }
  found="$(qpdf --show-npages "$out" 2> /dev/null || echo "?")"
  [ "$found" = "$pages" ] || { echo "$found of $pages pages"; return; }
  qpdf --json --json-key=encrypt "$out" 2> /dev/null | python3 -c '
import json, sys
e = json.load(sys.stdin)["encrypt"]
p = e["parameters"]
wrong = [k for k, v in (("encrypted", e["encrypted"]), ("empty user password", e["userpasswordmatched"]),
         ("R 3", p["R"] == 3), ("V 2", p["V"] == 2), ("128 bits", p["bits"] == 128),
         ("RC4", p["method"] == "RC4"), ("P -3904", p["P"] == -3904)) if not v]
print("ok" if not wrong else "not encrypted" if not e["encrypted"] else "not " + ", ".join(wrong))' \
    2> /dev/null || echo "encryption unreadable"
}

results="$work/results.tsv"
: > "$results"
# Other work on the machine skews the times; the report shows how busy it was.
load_before="$(cut -d ' ' -f 1 /proc/loadavg 2> /dev/null || echo "?")"
tools=(varobel qpdf mutool floor)
for spec in "${selected[@]}"; do
  IFS='|' read -r name targets _ <<< "$spec"
  in="$inputs/$name.pdf"
  size=$(stat -c %s "$in")
  pages=$(qpdf --show-npages "$in")
  input_runs="$runs" warmup=1
  if [[ " $targets " == *" start-up "* ]]; then
    input_runs=$((runs > 100 ? runs : 100)) warmup=10
  fi
  say "timing $name ($((size / 1048576)) MiB, $pages pages)"
  for tool in "${tools[@]}"; do
    if [ "$tool" = varobel ] && [ -z "$varobel" ]; then
      printf '%s\t%s\t%s\t%s\t%s\t%s\tnot built\t\t\t-\n' "$name" "$targets" "$size" "$pages" "$input_runs" "$tool" \
        >> "$results"
      continue
    fi
    out="$work/out-$tool.pdf"
    rm -f "$out"
    cmd="$(command_for "$tool" "$in" "$out")"
    # One run under GNU time for peak memory (max RSS) and the exit status.
    status=0
    timeout "$run_timeout" /usr/bin/time -f %M -o "$work/rss.txt" bash -c "exec $cmd" 2> "$work/stderr-$tool.txt" ||
      status=$?
    rss_kb=$(tail -n 1 "$work/rss.txt" 2> /dev/null || echo "")
    completed=yes
    case "$tool:$status" in
      floor:0) verdict="ok" ;;
      *:0 | qpdf:3) verdict="$(check_locked "$out" "$pages")" ;;   # qpdf's 3: done, with warnings
      *:124) verdict="timed out after ${run_timeout}s" completed=no ;;
      *) verdict="exit status $status" completed=no ;;
    esac
    if [ "$verdict" != ok ] && [ "$tool" = varobel ]; then
      head -n 3 "$work/stderr-$tool.txt" | sed "s/^/  varobel stderr: /" >&2
      case "$verdict" in
        "qpdf --check"*) grep -v "^checking " "$work/check.txt" | head -n 3 | sed "s/^/  qpdf --check: /" >&2 ;;
      esac
    fi
    median=""
    if [ "$completed" = yes ]; then
      # exec: for a command with redirections bash forks first, a cost that
      # the filter and the floor would pay and the peers not.
      hyperfine --shell=bash --runs "$input_runs" --warmup "$warmup" --ignore-failure --style none --export-json "$work/time.json" \
        "exec $cmd" > /dev/null 2>&1 &&
        median=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["median"])' \
          "$work/time.json")
    fi
    stderr_lines=$(wc -l < "$work/stderr-$tool.txt")
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "$targets" "$size" "$pages" "$input_runs" "$tool" \
      "$verdict" "$median" "$rss_kb" "$stderr_lines" >> "$results"
  done
  rm -f "$work"/out-*.pdf
done

# --- report ------------------------------------------------------------------
load_after="$(cut -d ' ' -f 1 /proc/loadavg 2> /dev/null || echo "?")"
python3 - "$results" "$(nproc 2> /dev/null || echo "?")" "$load_before" "$load_after" << 'EOF'
import sys

MIB = 2**20
rows = {}
for line in open(sys.argv[1]):
    name, targets, size, pages, runs, tool, verdict, median, rss, stderr_lines = line.rstrip("\n").split("\t")
    rows.setdefault(name, {"targets": targets.split(), "size": int(size), "pages": int(pages), "runs": runs,
                           "tools": {}})
    rows[name]["tools"][tool] = {
        "verdict": verdict,
        "time": float(median) if median else None,
        "rss": int(rss) * 1024 if rss else None,   # GNU time gives KiB
        "stderr": stderr_lines,
    }

def secs(t):
    return "-" if t is None else f"{t:.3f} s" if t >= 0.1 else f"{t * 1000:.2f} ms"

def mebibytes(b):
    return "-" if b is None else f"{b / MIB:.1f} MiB"

def size_text(b):
    return f"{b / MIB:.1f} MiB" if b >= MIB else f"{b / 1024:.1f} KiB" if b >= 1024 else f"{b} bytes"

def verdict(met):
    return "met" if met else "NOT MET"

def peer_time(tools, peer):   # a peer's time counts only when its output passed the check
    r = tools.get(peer, {})
    return r.get("time") if r.get("verdict") == "ok" else None

all_met = True
print("median wall time (hyperfine); peak memory: max RSS (GNU time)")
print(f"machine: {sys.argv[2]} cores, load average {sys.argv[3]} before the runs, {sys.argv[4]} after")
for name, row in rows.items():
    tools = row["tools"]
    pages = f"{row['pages']} page" + ("s" if row["pages"] != 1 else "")
    print(f"\n{name}: {size_text(row['size'])}, {pages}, {row['runs']} timed runs")
    print(f"  {'':8} {'wall':>9} {'peak memory':>12} {'stderr lines':>13}  output")
    for tool, r in tools.items():
        print(f"  {tool:8} {secs(r['time']):>9} {mebibytes(r['rss']):>12} {r['stderr']:>13}  {r['verdict']}")
    v = tools.get("varobel", {})
    if v.get("time") is None:
        print(f"  varobel: no result ({v.get('verdict', 'not run')}); targets NOT MET")
        all_met = False
        continue
    t, rss = v["time"], v["rss"]
    bounds = []   # (limit, what it is)
    ratios = []
    peers = sorted((peer_time(tools, p), p) for p in ("qpdf", "mutool") if peer_time(tools, p) is not None)
    if peers:
        best, best_name = peers[0]
        ratios.append(f"{t / best:.2f}x the faster peer ({best_name})")
        bounds.append((best / 2, f"half {best_name}'s"))
    floor = tools.get("floor", {}).get("time")
    if floor:
        ratios.append(f"{t / floor:.2f}x the floor")
        bounds.append((1.2 * floor, "1.2x the floor's"))
    mutool = peer_time(tools, "mutool")
    if "half-mutool" in row["targets"]:
        bounds = [(mutool / 2, "half mutool's")] if mutool else []
        if mutool and peers[0][1] != "mutool":
            ratios.append(f"{t / mutool:.2f}x mutool")
    if ratios:
        print("  varobel: " + ", ".join(ratios))
    if v["verdict"] != "ok":
        print("  varobel's output fails its check; targets NOT MET")
        all_met = False
        continue
    if bounds:
        limit, what = max(bounds)
        met = t <= limit
        all_met &= met
        print(f"  time target:   <= {secs(limit)} ({what}): {verdict(met)}")
    else:
        print("  time target:   no peer or floor time to compare with")
    limit = row["size"] * 1.25 + 64 * MIB
    met = rss is not None and rss <= limit
    all_met &= met
    print(f"  memory target: <= {limit / MIB:.1f} MiB (input + a quarter + 64 MiB): {verdict(met)}")
    mutool_rss = tools.get("mutool", {}).get("rss")
    if "page-heavy" in row["targets"] and mutool_rss is not None:
        met = rss is not None and rss < mutool_rss
        all_met &= met
        print(f"  memory target: below mutool's {mutool_rss / MIB:.1f} MiB: {verdict(met)}")
print("\nall targets met" if all_met else "\nsome targets NOT met")
sys.exit(0 if all_met else 1)
EOF
