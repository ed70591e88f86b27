#!/usr/bin/env python3
"""Writes each fuzz target's starting corpus into OUT/<target>/: the server's seed data, the
requests a client sends built from it, and the hand-made inputs of fuzz/seeds/<target>/."""

import base64
import glob
import json
import os
import shutil
import sys
import urllib.parse

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
data = os.path.join(root, "assets", "server")
out = sys.argv[1]


def load(name):
    with open(os.path.join(data, name), encoding="utf-8") as f:
        return json.load(f)


def write(target, name, content):
    folder = os.path.join(out, target)
    os.makedirs(folder, exist_ok=True)
    mode = "wb" if isinstance(content, bytes) else "w"
    with open(os.path.join(folder, name), mode) as f:
        f.write(content)


def form(**fields):
    return urllib.parse.urlencode(fields)


def read(path):
    with open(path, "rb") as f:
        return f.read()


for folder in glob.glob(os.path.join(root, "fuzz", "seeds", "*")):
    for path in glob.glob(os.path.join(folder, "*")):
        write(os.path.basename(folder), os.path.basename(path), read(path))

scenes = sorted(glob.glob(os.path.join(data, "scenes", "*.json")))
for path in scenes:
    for target in ("SceneDocumentCheckFuzzer", "SerializedSceneFuzzer", "JsonRecordFuzzer"):
        write(target, os.path.basename(path), read(path))
for path in sorted(glob.glob(os.path.join(data, "**", "*.json"), recursive=True)):
    write("JsonRecordFuzzer", path[len(data) + 1:].replace("/", "-"), read(path))

types = [0, 1, 2, 3, 4, 5]
samples = ["True", "-12", "2.5e3", "#FF8800CC", "{server}images/logos/vamo.png", "lightblue"]
for path in sorted(glob.glob(os.path.join(data, "texts", "*.json"))):
    texts = json.loads(read(path))["variables"]
    variables = [{"key": t["key"], "value": t["value"], "type": 0, "internalID": ""} for t in texts]
    variables += [{"key": "TYPED_%d" % n, "value": samples[n], "type": n,
                   "internalID": "id-%d" % n if n % 2 else ""} for n in types]
    reply = {"success": True, "status": "OK", "variables": variables}
    write("DynamicVariableReplyFuzzer", os.path.basename(path), json.dumps(reply))

guid = "5f0c8c3e-2b1d-4d77-9d6a-0a6f2f4c7e11"
countries = [c["ID"] for c in load("countries.json")["country"]]
languages = [l["ID"] for l in load("languages.json")["language"]]
identities = [i for d in load("dealers.json")["dealers"] for i in d["identities"]] + [""]
gallery = load("gallery.json")
jpeg = read(os.path.join(root, "fuzz", "seeds", "JpegCheckFuzzer", "rgb-32x24.jpg"))
endpoints = {
    "GetCountriesFuzzer": [form(tokenID=guid, token="sign")],
    "GetLanguagesFuzzer": [form(tokenID=guid, token="sign")],
    "GetDealerFuzzer": [form(tokenID="638712345678901234", dealerEmail=i, token="sign")
                        for i in identities],
    "GetSceneGalleryFuzzer": [form(tokenID=guid, token="sign", dealer=i) for i in identities],
    "GetPricelistFuzzer": [form(tokenID=guid, token="sign", countryID=c) for c in countries],
    "GetSceneFuzzer": [form(token="sign", sceneID=s["sceneID"]) for s in gallery["scenes"]]
                      + [form(token="sign", sceneID="AB12CD34")],
    "GetVariablesFuzzer": [form(tokenID="638712345678901234", languageID=l, token="sign")
                           for l in languages],
    "SaveAndSendSceneFuzzer": [
        form(tokenID="kunde@example.com", token="sign", sceneData=read(path).decode(),
             tekst=urllib.parse.quote("<p>Ordre</p><table><tr><td>1240-10</td></tr></table>"),
             image=base64.b64encode(jpeg).decode(), email="kunde@example.com",
             languageID=languages[0], dealerID=i, seriesID=json.loads(read(path))["seriesID"])
        for path, i in zip(scenes, identities)],
    "ValidateBasketFuzzer": [form(ids=",".join("%s|%d" % (item["number"], n + 1)
                                               for n, item in enumerate(p["item"][:4])))
                             for p in (load("pricelists/denmark.json"),)]
                            + [form(ids="1240-10|2,1297-00|1,9999-99|1")],
}
for target, bodies in endpoints.items():
    for n, body in enumerate(bodies):
        write(target, "seed-%d" % n, body)
        write("UrlEncodedFormFuzzer", "%s-%d" % (target, n), body)

pictures = [p[len(data):] for p in sorted(glob.glob(os.path.join(data, "images", "*", "*")))]
for n, path in enumerate(pictures + ["/images/../dealers.json", "/images/logos/"]):
    write("GetPictureFuzzer", "seed-%d" % n, path)


def post(path, content_type, body):
    if isinstance(body, str):
        body = body.encode()
    head = ("POST %s HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: %s\r\nContent-Length: %d\r\n"
            "Connection: close\r\n\r\n" % (path, content_type, len(body)))
    return head.encode() + body


def multipart(fields):
    boundary = "----korvanFormBoundary7MA4YWxkTrZu0gW"
    parts = b""
    for key, value in fields.items():
        parts += ("--%s\r\nContent-Disposition: form-data; name=\"%s\"\r\n\r\n" %
                  (boundary, key)).encode() + value.encode() + b"\r\n"
    parts += ("--%s--\r\n" % boundary).encode()
    return "multipart/form-data; boundary=" + boundary, parts


requests = [
    post("/app/getCountries.aspx", "application/x-www-form-urlencoded",
         form(tokenID=guid, token="00")),
    post("/app/getPricelist.aspx", *multipart({"tokenID": guid, "token": "00", "countryID": "1"})),
    post("/app/getScene.aspx", *multipart({"token": "00", "sceneID": "gallery-nordvik-hall"})),
    b"GET /images/logos/vamo.png HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n",
    b"GET /api/korvanapi/validatebasket?ids=1240-10%7C2,1245-31%7C1 HTTP/1.1\r\nHost: x\r\n\r\n",
    b"POST /app/getDealer.aspx HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n"
    b"Content-Type: application/x-www-form-urlencoded\r\n\r\n5\r\ntoken\r\n3\r\n=00\r\n0\r\n\r\n",
]
for n, request in enumerate(requests):
    write("HttpRequestFuzzer", "seed-%d" % n, request)
