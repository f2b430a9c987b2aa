// Makes a three-page document with annotations, a form field and an outline,
// through MuPDF's own writer: mutool run make-annotated.js out.pdf
var doc = new PDFDocument();
var font = doc.addSimpleFont(new Font("Times-Roman"), "Latin");
for (var i = 1; i <= 3; ++i) {
  var contents = "BT /F1 24 Tf 72 700 Td (Page " + i + " of a locked document) Tj ET";
  doc.insertPage(-1, doc.addPage([0, 0, 612, 792], i == 2 ? 90 : 0, { Font: { F1: font } }, contents));
}

var first = doc.loadPage(0);
var note = first.createAnnotation("Text");
note.setRect([72, 600, 92, 620]);
note.setContents("A note with a pop-up");
note.update();
var popup = first.createAnnotation("Popup");
popup.setRect([100, 500, 300, 600]);
note.getObject().put("Popup", popup.getObject());
popup.getObject().put("Parent", note.getObject());
var square = first.createAnnotation("Square");
square.setRect([72, 400, 200, 480]);
square.setColor([1, 0, 0]);
square.update();

var second = doc.loadPage(1);
var highlight = second.createAnnotation("Highlight");
highlight.setQuadPoints([[72, 720, 300, 720, 72, 700, 300, 700]]);
highlight.update();
var widget = second.createAnnotation("Widget");
widget.setRect([72, 300, 272, 330]);
var field = widget.getObject();
field.put("FT", doc.newName("Tx"));
field.put("T", doc.newString("name"));
var fields = doc.newArray();
fields.push(field);
var form = doc.newDictionary();
form.put("Fields", fields);
form.put("DA", doc.newString("/Helv 0 Tf 0 g"));

var third = doc.loadPage(2);
var ink = third.createAnnotation("Ink");
ink.setInkList([[[100, 100], [150, 160], [200, 120]]]);
ink.update();

// An outline of two items, each going to a page.
var root = doc.getTrailer().get("Root");
var outlines = doc.addObject(doc.newDictionary());
var items = [];
for (var n = 0; n < 2; ++n) {
  var item = doc.addObject(doc.newDictionary());
  item.put("Title", doc.newString(n == 0 ? "Start" : "End"));
  item.put("Parent", outlines);
  var dest = doc.newArray();
  dest.push(doc.findPage(n == 0 ? 0 : 2));
  dest.push(doc.newName("Fit"));
  item.put("Dest", dest);
  items.push(item);
}
items[0].put("Next", items[1]);
items[1].put("Prev", items[0]);
outlines.put("Type", doc.newName("Outlines"));
outlines.put("First", items[0]);
outlines.put("Last", items[1]);
outlines.put("Count", 2);
root.put("Outlines", outlines);
root.put("AcroForm", doc.addObject(form));

doc.save(scriptArgs[0], "garbage,compress");
