"""Parses a received message with Python's email package and prints it as JSON: the decoded
headers, the text part and every attachment (file name, content type, content in base64)."""
import base64
import json
import sys
from email import policy
from email.parser import BytesParser

with open(sys.argv[1], "rb") as f:
    message = BytesParser(policy=policy.default).parse(f)
result = {"headers": {k: str(v) for k, v in message.items()},
          "defects": [str(d) for d in message.defects], "text": None, "charset": None,
          "attachments": []}
for part in message.walk():
    if part.is_multipart():
        continue
    result["defects"] += [str(d) for d in part.defects]
    if part.get_content_disposition() == "attachment":
        result["attachments"].append({
            "filename": part.get_filename(), "type": part.get_content_type(),
            "content": base64.b64encode(part.get_payload(decode=True)).decode()})
    elif result["text"] is None:
        result["text"] = part.get_content()
        result["charset"] = part.get_content_charset()
print(json.dumps(result))
