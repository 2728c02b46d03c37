#!/usr/bin/env python3
"""The closing table of scripts/bench-table.sh, from the results its benchmark processes wrote.

    bench_table.py RESULTS_DIR LOAD_BEFORE LOAD_AFTER CPUS

Every case is one row: our time (the median of its repetitions), MariaDB's own time for the same
statements where a benchmark measures that (a family named like ours with "MariaDb" in it, or
one of PASANGAN), their ratio, the goal and whether it is met. A report case whose page 1 came
ahead of a longer document has a second row for the whole document (its counter whole_ms). BM_RelayOverhead gives its rows from
its counters: the relay against the bare server of the same protocol. A save road that runs for a
set time counts what it saved per second, per document road (its counters "<road>_per_s"): it
gives a row per road, its throughput beside its floor's (the MariaDb family saving the same
documents' statements straight to the database), their ratio and the share of the floor it must
reach.
"""
import json
import os
import re
import statistics
import sys

# Our family -> the family that measures MariaDB's own time for the same statements, where the
# names do not say it.
PASANGAN = {
    "BM_DashboardThroughRelay": "BM_DashboardMariadb",
    "BM_DashboardOneRequest": "BM_DashboardMariadb",
    "BM_RelayPage": "BM_DirectPage",
}

# (pattern over the row's figure, goal): "ratio" at most the value, or "ms" below the value.
TUJUAN = [
    (r"^(SalesListPage|PurchaseListPage|MutasiBarangListPage|BayarHutangPage|CashBookPage)/.*period:1/part:1",
     ("ratio", 1.3)),
    (r"^DashboardThroughRelay @200000", ("ratio", 1.2)),
    (r"^DashboardThroughRelay @1000000", ("ms", 400)),
    (r"^RelayOverhead: relay", ("ratio", 1.15)),
    (r"^StartToWindowMapped", ("ms", 150)),
    (r"^SaleCommit200", ("ms", 150)),
    (r"^ItemEditorOpen", ("ms", 150)),
    (r"^ItemEditorLookupKey", ("ms", 16)),
    # a year of 1,000,000 lines: page 1 of the sales summaries and of the purchase summary by invoice,
    # and the whole sales summary by invoice ready to print
    (r"^LapPenjualan/kasus:[12]$", ("ratio", 1.3)),
    (r"^LapLain/laporan:0/kasus:1$", ("ratio", 1.3)),
    (r"^LapPenjualan/kasus:2 whole document$", ("ms", 15000)),
    # every save road at least 0.8 of what MariaDB does with the same statements from as many tills
    (r"^(SaleWorkstations|MixedDocumentWorkstations|DocumentsThroughServerRestarts)/.* \w+/s$", ("lantai", 0.8)),
]

SATUAN_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
AKHIRAN = re.compile(r"/(manual_time|real_time|iterations:\d+|repeats:\d+|min_time:[\d.]+|threads:\d+)")
MARIADB = re.compile(r"MariaDb|MariaDB|Mariadb")


def baca(path, tag):
    """The cases of one results file, in order: name -> {runs, errors, aggregates}."""
    cases = {}
    if not os.path.exists(path):
        return cases
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            try:
                r = json.loads(line)
            except ValueError:
                continue
            name = r["name"]
            if r.get("run_type") == "aggregate":
                name = name[: -len(r.get("aggregate_name", "")) - 1] if r.get("aggregate_name") else name
            c = cases.setdefault(name, {"tag": tag, "runs": [], "errors": [], "aggregates": {}, "label": ""})
            if r.get("error"):
                c["errors"].append(r.get("error_message", ""))
            elif r.get("run_type") == "aggregate":
                c["aggregates"][r.get("aggregate_name")] = r
            else:
                c["runs"].append(r)
            if r.get("label"):
                c["label"] = r["label"]
    return cases


def ms(run):
    return run["real_time"] * SATUAN_MS.get(run.get("time_unit", "ns"), 1e-6)


def median_ms(c):
    if c["runs"]:
        return statistics.median(ms(r) for r in c["runs"])
    if "median" in c["aggregates"]:
        return ms(c["aggregates"]["median"])
    return None


def counter(c, name):
    values = [r["counters"][name] for r in c["runs"] if name in r.get("counters", {})]
    if not values and "median" in c["aggregates"]:
        values = [c["aggregates"]["median"].get("counters", {}).get(name)]
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def figure(name, tag):
    short = AKHIRAN.sub("", name)
    short = short[3:] if short.startswith("BM_") else short
    return short + (" " + tag if tag else "")


def mitra(name):
    """The MariaDB case of our case `name`, as its name would read."""
    fam, _, rest = name.partition("/")
    if fam in PASANGAN:
        return PASANGAN[fam] + ("/" + rest if rest else "")
    return None


def kunci(name):
    """Our name and MariaDB's name of the same statements meet at this key."""
    fam, sep, rest = AKHIRAN.sub("", name).partition("/")
    return MARIADB.sub("", fam) + sep + rest


def angka(v, unit="ms"):
    if v is None:
        return ""
    if unit == "us":
        return f"{v:.0f} us"
    if v >= 100:
        return f"{v:.0f} ms"
    if v >= 10:
        return f"{v:.1f} ms"
    return f"{v:.2f} ms"


def per_detik(v):
    if v is None:
        return ""
    return f"{v:.0f}/s" if v >= 100 else f"{v:.1f}/s"


def jalan(c):
    """The roads a save-road case counts per second (its counters "<road>_per_s"), all-roads first."""
    names = []
    for r in c["runs"]:
        for name in r.get("counters", {}):
            if name.endswith("_per_s") and name not in names:
                names.append(name)
    semua = [n for n in names if n in ("saves_per_s", "sales_per_s")]
    return semua + sorted(n for n in names if n not in semua)


def tujuan(fig):
    for pattern, goal in TUJUAN:
        if re.search(pattern, fig):
            return goal
    return None


def nilai(goal, ours, theirs):
    if goal is None or ours is None:
        return "", ""
    kind, value = goal
    if kind == "lantai":
        if theirs in (None, 0):
            return f">= {value}x", ""
        return f">= {value}x", "yes" if ours / theirs >= value else "NO"
    if kind == "ratio":
        if theirs in (None, 0):
            return f"<= {value}x", ""
        return f"<= {value}x", "yes" if ours / theirs <= value else "NO"
    return f"< {value} ms", "yes" if ours < value else "NO"


def main():
    out, before, after, cpus = sys.argv[1:5]
    sources = [(os.path.join(out, "results.jsonl"), "")]
    big = os.path.join(out, "results-dashboard.jsonl")
    big_cases = baca(big, "")
    big_tag = ""
    if big_cases:
        status = open(os.path.join(out, "status.tsv")).read().split("\n") if os.path.exists(
            os.path.join(out, "status.tsv")) else []
        tags = {line.split("\t")[1] for line in status if line.count("\t") >= 2 and line.split("\t")[1]}
        big_tag = sorted(tags)[0] if tags else "@big"
    cases = {}
    for path, tag in sources:
        cases.update(baca(path, tag))
    # in the program's order, as the script listed the cases (interleaved ones finish shuffled)
    listed = os.path.join(out, "cases.txt")
    if os.path.exists(listed):
        order = {}
        for line in open(listed, encoding="utf-8"):
            order.setdefault(line.strip(), len(order))
        cases = dict(sorted(cases.items(), key=lambda kv: order.get(kv[0], len(order))))
    # the dashboard runs at its usual size and, unless it was turned off, a larger one: tag both
    for name, c in list(cases.items()):
        if name.startswith("BM_Dashboard"):
            c["tag"] = "@200000"
    if big_cases:
        for name, c in baca(big, big_tag).items():
            cases[name + " " + big_tag] = c

    by_key = {}
    for name, c in cases.items():
        base = name.split(" ")[0]
        if MARIADB.search(base.split("/")[0]) or base.startswith("BM_DirectPage"):
            by_key[(kunci(base), c["tag"])] = name
            by_key[(AKHIRAN.sub("", base), c["tag"])] = name

    rows = []
    used = set()
    for name, c in cases.items():
        base = name.split(" ")[0]
        if name in used:
            continue
        is_theirs = MARIADB.search(base.split("/")[0]) or base.startswith("BM_DirectPage")
        theirs_name = None
        if not is_theirs:
            m = mitra(base)
            theirs_name = by_key.get((AKHIRAN.sub("", m), c["tag"])) if m else by_key.get((kunci(base), c["tag"]))
            if m and not theirs_name:  # MariaDB's figure has no arguments of its own
                theirs_name = by_key.get((AKHIRAN.sub("", m.split("/")[0]), c["tag"]))
        rows.append((name, c, theirs_name, is_theirs))
        if theirs_name:
            used.add(theirs_name)

    table = []
    for name, c, theirs_name, is_theirs in rows:
        if is_theirs and name in used:
            continue
        fig = figure(name.split(" ")[0], c["tag"])
        ours = median_ms(c)
        theirs = median_ms(cases[theirs_name]) if theirs_name else None
        if is_theirs:
            ours, theirs = None, ours
        fail = "; ".join(dict.fromkeys(e for e in c["errors"] if e))
        if theirs_name and cases[theirs_name]["errors"]:
            fail = (fail + "; " if fail else "") + "MariaDB: " + "; ".join(dict.fromkeys(cases[theirs_name]["errors"]))
        if name.startswith("BM_RelayOverhead") and c["runs"]:
            bare = counter(c, "bare_us")
            for who, label in (("relay_us", "relay, plain client"), ("client_us", "relay, program's client")):
                v = counter(c, who)
                f = f"RelayOverhead: {label} (against the bare protocol server, per request)"
                goal = tujuan(f) if who == "relay_us" else None
                g, met = nilai(goal, v, bare)
                table.append([f, angka(v, "us"), angka(bare, "us"), f"{v / bare:.2f}x" if v and bare else "", g, met])
            direct = counter(c, "direct_us")
            table.append(["RelayOverhead: libmariadb alone (the same page, per request)", "", angka(direct, "us"),
                          "", "", ""])
            continue
        roads = jalan(c) if not is_theirs else []
        if roads:
            # a save road: what it saved per second, road by road, beside its floor's
            theirs_c = cases[theirs_name] if theirs_name else None
            for road in roads:
                v = counter(c, road)
                w = counter(theirs_c, road) if theirs_c else None
                f = fig + " " + road[: -len("_per_s")] + "/s"
                g, met = nilai(tujuan(f), v, w)
                if fail:
                    met = "FAILED"
                    f = f + "  [" + fail[:120] + "]"
                table.append([f, per_detik(v), per_detik(w), f"{v / w:.2f}x" if v and w else "", g, met])
            continue
        goal = tujuan(fig)
        g, met = nilai(goal, ours, theirs)
        ratio = f"{ours / theirs:.2f}x" if ours and theirs else ""
        if fail:
            met = "FAILED"
            fig = fig + "  [" + fail[:120] + "]"
        table.append([fig, angka(ours), angka(theirs), ratio, g, met])
        # a report whose page 1 came ahead of the rest: the whole document as a figure of its own
        utuh = counter(c, "whole_ms") if not fail else None
        if utuh is not None and (counter(c, "pages") or 0) > 1:
            fig_utuh = fig + " whole document"
            g, met = nilai(tujuan(fig_utuh), utuh, theirs)
            table.append([fig_utuh, angka(utuh), angka(theirs), f"{utuh / theirs:.2f}x" if theirs else "", g, met])

    head = ["figure", "ours", "MariaDB's own", "ratio", "goal", "met?"]
    widths = [max(len(r[i]) for r in table + [head]) for i in range(len(head))]
    line = lambda r: "  ".join(r[i].ljust(widths[i]) if i == 0 else r[i].rjust(widths[i]) for i in range(len(r)))
    print()
    print(line(head))
    print("  ".join("-" * w for w in widths))
    for r in table:
        print(line(r))
    failed = [l.split("\t")[0] + l.split("\t")[1] for l in open(os.path.join(out, "status.tsv")).read().split("\n")
              if l.count("\t") >= 3 and l.split("\t")[2] != "ok"] if os.path.exists(os.path.join(out, "status.tsv")) else []
    goals = [r for r in table if r[5] in ("yes", "NO")]
    print()
    print(f"Medians of the repetitions. Load average (1, 5, 15 min) before {before}, after {after}, on {cpus} CPUs.")
    print(f"Goals met: {sum(r[5] == 'yes' for r in goals)} of {len(goals)}."
          + (f" Families with a failed case: {', '.join(failed)}." if failed else " No case failed."))
    print(f"Raw results and standard error: {out}")


if __name__ == "__main__":
    main()
