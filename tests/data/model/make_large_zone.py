#!/usr/bin/env python3
"""Writes a large zone for the data model benchmark: 5,000 devices, 500 scenes,
200 video-wall layouts, and multiview, wscene2 and zone lists to match, and a
zone.json that lets the test control server serve them (zone "Zone1", the sample
zone's reply rules). Devices get loopback addresses where nothing listens.

    make_large_zone.py OUTPUT_FOLDER

The same folder always gets the same texts (fixed random seed).
"""
import json
import os
import random
import sys

ENCODERS = 1500
RECEIVERS = 3500
SCENE_WALLS = 100
LAYOUTS_PER_SCENE_WALL = 5
VIDEO_WALLS = 40
LAYOUTS_PER_VIDEO_WALL = 5
MULTIVIEW_DEVICES = 50
WSCENE2_LAYOUTS = 50
ZONE = "Zone1"
ZONE_PASSWORD = "zone1-pass"
SAMPLE_ZONE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "zone_sample", "zone.json")


def named(prefix, count, rng, sequence_range=20):
    return [{"name": f"{prefix} {rng.randrange(count)}", "sequence": rng.randrange(sequence_range)}
            for _ in range(rng.randrange(1, 3))]


def devices(rng):
    out = []
    for i in range(ENCODERS):
        device = {"deviceType": "HTX" if i % 10 == 0 else "Transmitter", "trueName": f"TX-{i:04d}",
                  "aliasName": f"Encoder {i}", "ip": f"127.21.{i // 250}.{i % 250 + 1}", "online": i % 3 != 0,
                  "sequence": rng.randrange(ENCODERS), "previewurl": f"http://127.21.{i // 250}.{i % 250 + 1}/snap.jpg",
                  "nameoverlap": i % 2 == 0, "show": True, "group": named("Encoders", 40, rng),
                  "location": named("Floor", 8, rng)}
        if device["deviceType"] == "HTX":
            device["txinfo"] = [f"TX-{(i + k) % ENCODERS:04d}" for k in range(1, 4)]
        out.append(device)
    for i in range(RECEIVERS):
        out.append({"deviceType": "RX", "trueName": f"RX-{i:04d}", "aliasName": "" if i % 4 == 0 else f"Screen {i}",
                    "ip": f"127.22.{i // 250}.{i % 250 + 1}", "online": True, "sequence": i,
                    "txName": f"TX-{rng.randrange(ENCODERS):04d}", "group": named("Screens", 60, rng),
                    "location": named("Floor", 8, rng)})
    rng.shuffle(out)
    return out


def cell(rng):
    return {"devName": f"RX-{rng.randrange(RECEIVERS):04d}", "trueName": f"RX-{rng.randrange(RECEIVERS):04d}",
            "txName": f"TX-{rng.randrange(ENCODERS):04d}"}


def grid(rng, rows, columns):
    return [[cell(rng) for _ in range(columns)] for _ in range(rows)]


def windows(rng, count):
    return [{"name": f"Win{k}", "tx": f"TX-{rng.randrange(ENCODERS):04d}", "hsize": 960, "vsize": 540,
             "hstart": 960 * (k % 2), "vstart": 540 * (k // 2 % 2), "layerseq": k, "mode": "overlay"}
            for k in range(count)]


def cell_windows(rng, count):
    # wscene2 windows are placed in whole cells of a 3 x 3 wall.
    return [{"name": f"Win{k}", "tx": f"TX-{rng.randrange(ENCODERS):04d}", "hsize": 1, "vsize": 1,
             "hstart": k % 3, "vstart": k // 3 % 3, "layerseq": k, "mode": "overlay"}
            for k in range(count)]


def scenes(rng):
    out = []
    for wall in range(SCENE_WALLS):
        for layout in range(LAYOUTS_PER_SCENE_WALL):
            out.append({"name": f"Wall{wall}-Layout{layout}", "n": 4, "m": 4, "sequence": wall, "layoutseq": layout,
                        "rxArray": grid(rng, 4, 4),
                        "txListArray": [[{"devices": [{"devName": f"TX-{rng.randrange(ENCODERS):04d}"}]}
                                         for _ in range(4)] for _ in range(4)],
                        "vwConfigList": [{"name": "Merged", "row_count": 2, "col_count": 2, "pos_row": 0,
                                          "pos_col": 0}],
                        "group": named("Scenes", 20, rng), "location": named("Floor", 8, rng)})
    return out


def mscenes(rng):
    return [{"trueName": f"MV-{d:03d}", "aliasName": f"Multiview {d}", "sequence": d, "hsize": 1920, "vsize": 1080,
             "userdefine": [{"mode": "overlay", "maxwinsnum": d % 5}, {"mode": "tile", "maxwinsnum": 9}],
             "group": named("Multiview", 10, rng),
             "layouts": [{"name": f"Layout{k}", "mode": "tile", "layoutseq": k, "windows": windows(rng, 4)}
                         for k in range(4)]}
            for d in range(MULTIVIEW_DEVICES)]


def vscenes(rng):
    return [{"name": f"VW{w}", "n": 3, "m": 4, "hsize": 1920, "vsize": 1080, "sequence": w,
             "rxArray": grid(rng, 3, 4), "group": named("Walls", 10, rng),
             "layouts": [{"name": f"L{k}", "layoutseq": k,
                          "compositescreens": [{"name": f"S{s}", "rownum": 3, "colnum": 2, "rowpos": 0,
                                                "colpos": 2 * s, "tx": f"TX-{rng.randrange(ENCODERS):04d}",
                                                "maxwinsnum": 4, "overlay": 1, "screenseq": s,
                                                "vpdevices": [{"aliasName": "VP", "trueName": f"VP-{w}-{s}",
                                                               "sequence": 1}],
                                                "windows": windows(rng, 3)} for s in range(2)]}
                         for k in range(LAYOUTS_PER_VIDEO_WALL)]}
            for w in range(VIDEO_WALLS)]


def wscene2(rng):
    return [{"name": f"Hall{k // 5}-{k:04d}-Day", "n": 3, "m": 3, "hsize": 1920, "vsize": 1080, "sequence": k,
             "maxlayerinrx": 4, "rxArray": grid(rng, 3, 3), "windows": cell_windows(rng, 6),
             "group": named("Halls", 10, rng)}
            for k in range(WSCENE2_LAYOUTS)]


def zones(rng):
    return [{"name": f"Zone{z}",
             "rx": [{"trueName": f"RX-{i:04d}"} for i in range(z, RECEIVERS, 4)],
             "tx": [{"trueName": f"TX-{i:04d}"} for i in range(z, ENCODERS, 4)],
             "mrx": [{"trueName": f"MV-{i:03d}"} for i in range(z, MULTIVIEW_DEVICES, 4)],
             "videowall": [{"name": f"VW{i}"} for i in range(z, VIDEO_WALLS, 4)]}
            for z in range(4)]


def peer_zone(folder):
    """The sample zone's rules for the lists written here; a rule whose reply file
    this folder lacks is left out."""
    with open(SAMPLE_ZONE, encoding="utf-8") as sample:
        rules = json.load(sample)["rules"]
    kept = [rule for rule in rules
            if all("file" not in reply or os.path.exists(os.path.join(folder, reply["file"]))
                   for reply in rule["replies"])]
    return {"zone": ZONE, "password": ZONE_PASSWORD, "rules": kept}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(8)
    lists = {"devices": devices, "scenes": scenes, "mscenes": mscenes, "vscenes": vscenes, "wscene2": wscene2,
             "zones": zones}
    for name, make in lists.items():
        with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8") as out:
            json.dump(make(rng), out, indent=1)
    with open(os.path.join(folder, "zone.json"), "w", encoding="utf-8") as out:
        json.dump(peer_zone(folder), out, indent=1)


if __name__ == "__main__":
    main()
