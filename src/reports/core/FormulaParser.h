#pragma once

#include "FormulaLexer.h"
#include "FormulaNode.h"

#include <memory>

// Reads the tokens of a formula into a tree, once. Operators from weakest to strongest:
// OR; AND; Not; comparisons (= <> < > <= >=, Like, in ... to ...); + and -; * and /; unary -.
// Names of operators, functions and True/False are read without regard to case.
// Throws FormulaError, with the position, for text it does not understand, and for a formula
// nested deeper than MaxDepth levels (parentheses, operands of operators, arguments), so that
// neither reading nor evaluating a formula from a report file can exhaust the stack.
class FormulaParser
{
public:
    static constexpr int MaxDepth = 128;

    static std::unique_ptr<FormulaNode> parse(const QString &text);

private:
    explicit FormulaParser(QList<FormulaToken> tokens)
        : m_tokens(std::move(tokens))
    {
    }

    using NodePtr = std::unique_ptr<FormulaNode>;
    NodePtr parseOr();
    NodePtr parseAnd();
    NodePtr parseNot();
    NodePtr parseComparison();
    NodePtr parseAdditive();
    NodePtr parseMultiplicative();
    NodePtr parseUnary();
    NodePtr parsePrimary();
    NodePtr parseCall(const FormulaToken &name);

    const FormulaToken &peek() const { return m_tokens.at(m_index); }
    FormulaToken take() { return m_tokens.at(m_index++); }
    bool isKeyword(const char *word) const;
    bool isOperator(const char *op) const;
    void expectOperator(const char *op, const QString &message);
    static NodePtr makeNode(FormulaNode::Kind kind, int position);
    static NodePtr makeBinary(FormulaNode::Kind kind, const FormulaToken &op, NodePtr a, NodePtr b);
    static void adopt(FormulaNode &parent, NodePtr child);
    [[noreturn]] static void tooDeep(int position);

    // Counts the parser's own nesting while it descends into parentheses and operands.
    class Descent
    {
    public:
        explicit Descent(FormulaParser &parser);
        ~Descent() { --m_parser.m_nesting; }
        Descent(const Descent &) = delete;
        Descent &operator=(const Descent &) = delete;

    private:
        FormulaParser &m_parser;
    };

    QList<FormulaToken> m_tokens;
    int m_index = 0;
    int m_nesting = 0;
};
