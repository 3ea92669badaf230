#!/usr/bin/env bash
# Prints one table of medians for the program on the lifetime diary the benchmarks share
# (100 000 entries over 30 years, 1 GB of pictures): the figures a user feels, each against its
# target. Usage: bench/report.sh [build folder]; RUNS sets how often each whole process is timed
# (7), MAINTENANCE_RUNS how often backup, restore, compaction, the plain copy and re-encryption
# run (3), LAUNCH_RUNS how often the program and a bare Qt window are each launched until their
# window is mapped (41).
set -euo pipefail

build=$(realpath "${1:-build}")
bench=$build/bench
runs=${RUNS:-7}
maintenance_runs=${MAINTENANCE_RUNS:-3}
launch_runs=${LAUNCH_RUNS:-41}

# Windows are shown on an X server where one can be had, so that a first paint waits for the
# server as it does for the user.
if [[ -z ${DISPLAY:-} && -z ${VELLUMINE_REPORT_INNER:-} ]] && command -v xvfb-run >/dev/null; then
    VELLUMINE_REPORT_INNER=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
if [[ -n ${DISPLAY:-} ]]; then
    export QT_QPA_PLATFORM=xcb
else
    export QT_QPA_PLATFORM=offscreen
fi
for tool in jq /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "bench/report.sh needs $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# Runs one benchmark program into a JSON file named after it; its own output goes to a log.
run_benchmarks() {
    local program=$1
    shift
    echo "running $program $*" >&2
    if ! "$bench/$program" --benchmark_out="$work/$program.json" --benchmark_out_format=json \
        "$@" >"$work/$program.log" 2>&1; then
        cat "$work/$program.log" >&2
        exit 1
    fi
}

# The median of the benchmark whose name starts with $3 in program $2's results, in milliseconds,
# of its wall-clock time ($1 real_time) or processor time ($1 cpu_time); the single run's figure
# when it was not repeated.
median_ms() {
    jq -r --arg field "$1" --arg name "$3" '
        [.benchmarks[] | select(.run_name | startswith($name))]
        | ([.[] | select(.aggregate_name == "median")] + [.[] | select(.run_type == "iteration")])
        | if length == 0 then "missing"
          else .[0] | .[$field] * ({"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1e3}[.time_unit])
          end' "$work/$2.json"
}

# The megabytes a benchmark whose name starts with $2 in program $1 worked on, as it counted them.
megabytes() {
    jq -r --arg name "$2" '
        [.benchmarks[] | select(.run_name | startswith($name)) | .MB]
        | if length == 0 then "missing" else .[0] end' "$work/$1.json"
}

# $1 divided by $2, or missing when either is.
ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN {
        if (a == "missing" || b == "missing" || b == 0) print "missing"; else print a / b }'
}

# The megabytes a second of a benchmark, by its wall-clock time ($1 real_time) or processor time
# ($1 cpu_time): program $2, benchmark $3.
megabytes_per_second() {
    ratio "$(megabytes "$2" "$3")" "$(ratio "$(median_ms "$1" "$2" "$3")" 1000)"
}

median_of_lines() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

# Runs a whole process $runs times and leaves its wall-clock milliseconds, processor
# milliseconds and peak resident megabytes, one run a line, in $work/$1.
time_process() {
    local name=$1 mode=$2
    for _ in $(seq "$runs"); do
        local start end
        start=$(date +%s%N)
        /usr/bin/time -f '%U %S %M' -o "$work/usage" "$bench/vellumine_program_bench" "$mode"
        end=$(date +%s%N)
        awk -v wall=$(((end - start) / 1000000)) \
            '{ printf "%d %d %.1f\n", wall, ($1 + $2) * 1000, $3 / 1024 }' "$work/usage"
    done >"$work/$name"
}

# The median of column $2 of the runs in $work/$1.
process_median() {
    cut -d' ' -f"$2" "$work/$1" | median_of_lines
}

# Launch until the cover is mapped against each yardstick launched alternately, on the X server and
# on a headless weston, into $work/launch-<yardstick>-x11.json and …-wayland.json: a bare Qt window
# ("bare") and one that says 打开 ("chinese"). The program runs from a portable copy
# of its folder, so that the build's own user folder is left alone.
time_launches() {
    local program=$work/program
    mkdir -p "$program/user"
    cp -r "$build/Vellumine/vellumine" "$build/Vellumine/vellumine-sound.so" "$build/Vellumine/skin" \
        "$build/Vellumine/sud" "$program/"
    local launch=("$bench/vellumine_launch_bench" --runs="$launch_runs")
    echo "running vellumine_launch_bench on X11 and Wayland" >&2
    for yardstick in bare chinese; do
        local reference=$bench/vellumine_${yardstick}_window
        if [[ -n ${DISPLAY:-} ]]; then
            QT_QPA_PLATFORM=xcb "${launch[@]}" --json="$work/launch-$yardstick-x11.json" \
                "$program/vellumine" "$reference" >&2
        fi
        if command -v weston >/dev/null; then
            QT_QPA_PLATFORM=wayland "$(dirname "$0")/../scripts/run-on-weston.sh" "${launch[@]}" \
                --json="$work/launch-$yardstick-wayland.json" "$program/vellumine" "$reference" >&2
        fi
    done
}

# Field $2 ("wall_ms", "cpu_ms") of $1 ("program", "reference") in the launch figures of yardstick
# $3 on platform $4, or missing.
launch_ms() {
    local file=$work/launch-$3-$4.json
    [[ -f $file ]] || { echo missing; return; }
    jq -r --arg who "$1" --arg field "$2" '.[$who][$field]' "$file"
}

# The launch figures of platform $1 ("x11", "wayland", named $2 in the table): the program, both
# yardsticks and the ratios; the target, 1.5, is against the bare window.
launch_rows() {
    row "Launch until the cover is mapped, $2" "$(launch_ms program wall_ms bare "$1")" \
        "$(launch_ms program cpu_ms bare "$1")" ms ""
    row "Launch until a bare Qt window is mapped, $2" "$(launch_ms reference wall_ms bare "$1")" \
        "$(launch_ms reference cpu_ms bare "$1")" ms ""
    row "Cover / bare Qt window, $2" \
        "$(ratio "$(launch_ms program wall_ms bare "$1")" "$(launch_ms reference wall_ms bare "$1")")" \
        "$(ratio "$(launch_ms program cpu_ms bare "$1")" "$(launch_ms reference cpu_ms bare "$1")")" x 1.5
    row "Launch until a window saying 打开 is mapped, $2" \
        "$(launch_ms reference wall_ms chinese "$1")" "$(launch_ms reference cpu_ms chinese "$1")" ms ""
    row "Cover / window saying 打开, $2" \
        "$(ratio "$(launch_ms program wall_ms chinese "$1")" \
            "$(launch_ms reference wall_ms chinese "$1")")" \
        "$(ratio "$(launch_ms program cpu_ms chinese "$1")" \
            "$(launch_ms reference cpu_ms chinese "$1")")" x ""
}

# The in-process benchmarks first: the first one fills the diary when it is not there yet.
run_benchmarks vellumine_program_bench
time_launches
# From the start of the program until the cover is painted.
time_process startup --until-cover
# Started, logged in and the reader open on its first entry.
time_process reader --until-reader
run_benchmarks vellumine_reader_bench --benchmark_filter='Entry'
run_benchmarks vellumine_writer_bench
run_benchmarks vellumine_maintenance_bench --benchmark_repetitions="$maintenance_runs"
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

diary_file=${VELLUMINE_BENCH_DIR:-${TMPDIR:-/tmp}/vellumine-lifetime}/user/user.dbf
diary_size=$(du -h --apparent-size "$diary_file" | cut -f1)
protected_file=${diary_file%/user/user.dbf}/protected/user/user.dbf
protected_size=$(du -h --apparent-size "$protected_file" | cut -f1)

# A line of the table: measure, wall-clock figure, processor figure, unit, target (empty: none).
# On a busy machine the wall clock waits for other programs: "busy" marks a figure that misses
# the target on the wall clock only.
row() {
    local verdict=""
    if [[ $2 == missing ]]; then
        verdict="not measured"
    elif [[ -n $5 ]]; then
        verdict=$(awk -v wall="$2" -v cpu="$3" -v t="$5" 'BEGIN {
            if (wall < t) print "met"; else if (cpu != "" && cpu < t) print "busy"; else print "MISSED" }')
    fi
    printf '| %s | %9s | %9s | %-4s | %6s | %-12s |\n' "$(padded "$1" 60)" "$(figure "$2")" \
        "$(figure "$3")" "$4" "${5:+< $5}" "$verdict"
}

# The text followed by spaces up to the width it takes on screen, where a Chinese character
# takes two columns.
padded() {
    local width
    width=$(printf '%s' "$1" | LC_ALL=C.UTF-8 wc -L)
    printf '%s%*s' "$1" $(($2 - width)) ''
}

figure() {
    awk -v v="$1" 'BEGIN { if (v == "missing" || v == "") print "-"; else printf "%.1f", v }'
}

# An in-process benchmark's line: measure, program, benchmark, target.
benchmark_row() {
    row "$1" "$(median_ms real_time "$2" "$3")" "$(median_ms cpu_time "$2" "$3")" ms "$4"
}

# How many times longer benchmark $3 takes than benchmark $4 of program $2, on either clock.
ratio_row() {
    row "$1" "$(ratio "$(median_ms real_time "$2" "$3")" "$(median_ms real_time "$2" "$4")")" \
        "$(ratio "$(median_ms cpu_time "$2" "$3")" "$(median_ms cpu_time "$2" "$4")")" x ""
}

# A whole-file benchmark's megabytes a second: measure, program, benchmark.
throughput_row() {
    row "$1" "$(megabytes_per_second real_time "$2" "$3")" \
        "$(megabytes_per_second cpu_time "$2" "$3")" MB/s ""
}

echo "Vellumine on the lifetime diary: 100 000 entries over 30 years, 1 000 pictures of 1 MB;"
echo "file $diary_file ($diary_size); under a password, $protected_file ($protected_size)."
echo "Platform: $QT_QPA_PLATFORM."
echo "Medians of wall-clock and processor time: whole processes $runs runs, maintenance"
echo "$maintenance_runs runs, launches until mapped $launch_runs runs alternating with each yardstick"
echo "(processor time until the window was mapped), the rest 5 repetitions. \"busy\": the target is"
echo "missed on the wall clock only. \"cold caches\": a program of its own and the diary file out of"
echo "the system's page cache."
echo "Load average before: $load_before; after: $load_after ($(nproc) cores)."
echo
printf '| %-60s | %9s | %9s | %-4s | %6s | %-12s |\n' Measure Wall CPU "" Target Verdict
printf '|%s|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..62})" "$(printf -- '-%.0s' {1..11})" \
    "$(printf -- '-%.0s' {1..11})" "------" "--------" "$(printf -- '-%.0s' {1..14})"
p=vellumine_program_bench
row "Start-up until the cover is painted (whole process)" "$(process_median startup 1)" \
    "$(process_median startup 2)" ms 100
launch_rows x11 X11
launch_rows wayland Wayland
benchmark_row "Login: \"确定\" until the reader has painted its first entry" $p \
    BM_LoginUntilReaderShowsFirstEntry/built_in_key 100
benchmark_row "The same login to the diary under a password" $p \
    BM_LoginUntilReaderShowsFirstEntry/password ""
benchmark_row "The key made from the password alone (Argon2id)" $p BM_DerivePasswordKey ""
ratio_row "Login under a password / login with the built-in key" $p \
    BM_LoginUntilReaderShowsFirstEntry/password BM_LoginUntilReaderShowsFirstEntry/built_in_key
benchmark_row "Switch list to 全部, until painted" $p BM_SwitchList/all 20
benchmark_row "Switch list to 未分类, until painted" $p BM_SwitchList/uncategorised 20
benchmark_row "Switch list to a category, until painted" $p BM_SwitchList/category 20
benchmark_row "Switch list to 常用, until painted" $p BM_SwitchList/frequent 20
benchmark_row "Search a rare word (3 titles), until painted" $p BM_Search/rare 20
benchmark_row "Search a common word (a third of the titles), until painted" $p BM_Search/common 20
benchmark_row "Switch list to 那年今日, until painted" $p BM_SwitchList/on_this_day 20
benchmark_row "全文, a rare 2-character word, until painted" $p BM_Search/everywhere_rare 30
benchmark_row "全文, a common 4-character word, until painted" $p BM_Search/everywhere_common_four 30
benchmark_row "全文, a Latin word, until painted" $p BM_Search/everywhere_latin 30
benchmark_row "First search after login, rare word, cold caches" $p BM_FirstSearchAfterLogin/rare ""
benchmark_row "Next entry, from a 2 MB picture entry, until painted" vellumine_reader_bench \
    BM_NextEntryFromPicture 100
benchmark_row "Next entry, onto a 2 MB picture entry, until painted" vellumine_reader_bench \
    BM_NextEntryOntoPicture 100
benchmark_row "Previous entry, onto a 2 MB picture entry, until painted" vellumine_reader_bench \
    BM_PreviousEntryOntoPicture 100
benchmark_row "Save a 2 MB picture entry until the reader has painted it" vellumine_writer_bench \
    BM_SaveEntryWithPictureUntilReaderShowsIt 100
benchmark_row "Backup (whole diary)" vellumine_maintenance_bench BM_Backup ""
benchmark_row "Restore (whole diary, checked)" vellumine_maintenance_bench BM_Restore ""
benchmark_row "Compaction (whole diary)" vellumine_maintenance_bench BM_Compact ""
benchmark_row "Re-encryption under a new key (whole diary, checked)" \
    vellumine_maintenance_bench BM_Reencrypt ""
throughput_row "Re-encryption" vellumine_maintenance_bench BM_Reencrypt
throughput_row "Plain copy of a file as large, synced" vellumine_maintenance_bench BM_FileCopy
ratio_row "Re-encryption / plain copy" vellumine_maintenance_bench BM_Reencrypt BM_FileCopy
row "Start-up, login and reader open (whole process)" "$(process_median reader 1)" \
    "$(process_median reader 2)" ms ""
row "Peak memory of that process" "$(process_median reader 3)" "" MB 150
